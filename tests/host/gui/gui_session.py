"""cadhost --gui driven by hand, under a virtual X server (Xvfb) with xdotool.

Usage: gui_session.py CADHOST GUI_SHOT INSTALL WORK REFERENCE_FOLDER

Opens the sample office plan in the window, draws an escape route by three clicks and Enter,
opens the library dialog, clicks a folder of the tree and a sign, clicks Insert, places the
sign by two clicks in the drawing, presses Escape (the dialog comes back) and Close, then
saves and lists the drawing from the command line and closes the window with Ctrl+D. The
same actions as a session script (with the points the clicks gave) must list the same
drawing; the screen at each step must match its reference picture within a tolerance
(TAVRIX_UPDATE_REFERENCES=1 writes the references anew).
Exits 77 (skipped) when Xvfb or xdotool is missing.
"""
import os
import re
import shutil
import subprocess
import sys
import time

SKIP = 77
SCREEN = (1200, 880)
# The companion is left out, so that the command line shows no folder of this machine.
# Where the library dialog's controls are, from its top-left corner (its template at the
# dialog font's base units).
TREE_FIRE_EQUIPMENT = (91, 235)
LIST_FIRST_SIGN = (220, 65)
INSERT_BUTTON = (1136, 673)
GLOBAL_SCALE_END = (1168, 499)  # the end of the global scale's text
CLOSE_BUTTON = (1032, 673)
# Points picked in the drawing: window pixels.
ROUTE = [(330, 260), (330, 420), (900, 420)]
SIGNS = [(420, 300), (700, 300)]
# Slow builds (sanitizers) take longer to answer.
PATIENCE = float(os.environ.get("TAVRIX_GUI_PATIENCE", "1"))


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class Session:
    def __init__(self, cadhost, shot, install, work, references):
        self.cadhost, self.shot, self.install = cadhost, shot, install
        self.work, self.references = work, references
        self.transcript = os.path.join(work, "gui.txt")
        self.env = dict(os.environ)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.update({"GDK_BACKEND": "x11", "NO_AT_BRIDGE": "1", "GTK_THEME": "Adwaita",
                         "GTK_A11Y": "none"})
        self.server = None
        self.cadhost_process = None
        self.pictures_off = []

    def start_server(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % SCREEN, "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n") and time.time() < deadline:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip():
            fail("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number.decode().strip()

    def stop(self):
        for process in (self.cadhost_process, self.server):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()

    def xdotool(self, *args):
        result = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env,
                                capture_output=True, text=True, timeout=60 * PATIENCE)
        return result.stdout

    def text(self):
        with open(self.transcript, encoding="utf-8", errors="replace") as f:
            return f.read()

    def wait_for(self, pattern, count=1, what=None):
        deadline = time.time() + 60 * PATIENCE
        while time.time() < deadline:
            if self.cadhost_process.poll() is not None:
                fail("cadhost ended early (%d) waiting for %s:\n%s" % (self.cadhost_process.returncode,
                                                                     what or pattern, self.text()))
            if os.path.exists(self.transcript) and len(re.findall(pattern, self.text())) >= count:
                time.sleep(0.3 * PATIENCE)  # the window repaints
                return
            time.sleep(0.05)
        fail("no %s after 60 s; the command line shows:\n%s" % (what or pattern, self.text()))

    def prompts(self):
        return len(re.findall(r"\nCommand: ", self.text()))

    def click(self, x, y, button=1):
        self.xdotool("mousemove", x, y)
        time.sleep(0.1)
        self.xdotool("click", button)

    def type_line(self, line):
        self.xdotool("mousemove", 600, 300)
        self.xdotool("type", "--delay", 20, line)
        self.xdotool("key", "Return")

    def dialog(self):
        """The library dialog's top-left corner on the screen, once it shows."""
        out = self.xdotool("search", "--sync", "--onlyvisible", "--name", "^Tavrix$")
        window = out.split()[0] if out.split() else None
        if not window:
            fail("the library dialog did not show")
        geometry = self.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=") for line in geometry.split() if "=" in line)
        time.sleep(0.5 * PATIENCE)
        return int(values["X"]), int(values["Y"])

    def picture(self, name):
        path = os.path.join(self.work, name)
        time.sleep(0.3 * PATIENCE)
        subprocess.run([self.shot, "capture", path], env=self.env, check=True, timeout=60)
        reference = os.path.join(self.references, name)
        if os.environ.get("TAVRIX_UPDATE_REFERENCES") == "1" or not os.path.exists(reference):
            shutil.copyfile(path, reference)
            print("reference written: " + reference)
            return
        result = subprocess.run([self.shot, "compare", path, reference], capture_output=True, text=True)
        print(result.stdout.strip())
        if result.returncode != 0:
            self.pictures_off.append(name)

    def run(self):
        os.makedirs(os.path.join(self.work, "appdata"), exist_ok=True)
        plan = os.path.join(self.install, "Samples", "Office.dwg")
        self.cadhost_process = subprocess.Popen(
            [self.cadhost, "--gui", "--install", self.install, "--utilpack", os.path.join(self.work, "no-companion"),
             "--appdata", os.path.join(self.work, "appdata"),
             "--registry", os.path.join(self.work, "registry.hive"), "--open", plan,
             "--transcript", self.transcript],
            env=self.env, cwd=self.work, stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.work, "stderr.txt"), "w"))
        self.wait_for(r"\nCommand: ", what="the command prompt")
        self.picture("plan.png")

        # The escape route: three clicks, Enter.
        self.type_line("TavrixDrogaEwakuacyjna")
        self.wait_for(r"Command: TavrixDrogaEwakuacyjna\n+[^\n]*: ?$", what="the route's first prompt")
        for i, (x, y) in enumerate(ROUTE):
            self.click(x, y)
            self.wait_for(r": ?-?[0-9.]+,-?[0-9.]+\n", count=i + 1, what="point %d of the route" % (i + 1))
        self.xdotool("mousemove", 700, 200)
        time.sleep(0.3 * PATIENCE)
        self.picture("route.png")
        before = self.prompts()
        self.xdotool("key", "Return")
        self.wait_for(r"\nCommand: ", count=before + 1, what="the end of the route")

        # The library dialog: a folder, a sign, Insert, two points, Escape, Close.
        self.type_line("Tavrix")
        x, y = self.dialog()
        self.click(x + TREE_FIRE_EQUIPMENT[0], y + TREE_FIRE_EQUIPMENT[1])
        time.sleep(1.0 * PATIENCE)
        self.click(x + LIST_FIRST_SIGN[0], y + LIST_FIRST_SIGN[1])
        time.sleep(0.5 * PATIENCE)
        # The global scale from 1 to 60, typed: the signs show on a plan in millimetres.
        self.click(x + GLOBAL_SCALE_END[0], y + GLOBAL_SCALE_END[1])
        self.xdotool("key", "BackSpace")
        self.xdotool("type", "--delay", 50, "60")
        time.sleep(0.5 * PATIENCE)
        self.picture("dialog.png")
        self.click(x + INSERT_BUTTON[0], y + INSERT_BUTTON[1])
        self.wait_for(r"Specify insertion point: ?$", what="the insertion prompt")
        points = len(re.findall(r": ?-?[0-9.]+,-?[0-9.]+\n", self.text()))
        for i, (px, py) in enumerate(SIGNS):
            self.click(px, py)
            self.wait_for(r": ?-?[0-9.]+,-?[0-9.]+\n", count=points + i + 1, what="insertion point %d" % (i + 1))
        self.xdotool("key", "Escape")
        self.wait_for(r"Specify insertion point: ?\*Cancel\*", what="the end of the insertion")
        x, y = self.dialog()
        self.picture("inserted.png")
        before = self.prompts()
        self.click(x + CLOSE_BUTTON[0], y + CLOSE_BUTTON[1])
        self.wait_for(r"\nCommand: ", count=before + 1, what="the dialog's end")

        # The wheel zooms about the cursor (the sign under it stays there), the middle
        # button drags the view, Home shows the extents again.
        self.xdotool("mousemove", *SIGNS[0])
        for _ in range(4):
            self.xdotool("click", 4)
        self.picture("zoomed.png")
        self.xdotool("mousedown", 2)
        self.xdotool("mousemove", SIGNS[0][0] + 200, SIGNS[0][1] + 100)
        self.xdotool("mouseup", 2)
        self.picture("panned.png")
        self.xdotool("key", "Home")

        # Save and list from the command line (Up brings the listing back), then close the
        # window.
        saved = os.path.join(self.work, "gui.dwg")
        self.type_line(".save gui.dwg")
        self.wait_for(r"Command: \.save [^\n]*\n", what="the save")
        self.type_line(".list")
        self.wait_for(r"Command: \.list\n(.*\n)*Command: $", what="the listing")
        self.picture("saved.png")
        self.xdotool("key", "Up")
        self.xdotool("key", "Return")
        self.wait_for(r"Command: \.list\n", count=2, what="the listing recalled with Up")
        self.xdotool("key", "ctrl+d")
        try:
            status = self.cadhost_process.wait(60 * PATIENCE)
        except subprocess.TimeoutExpired:
            fail("cadhost did not end after Ctrl+D")
        if status != 0:
            fail("cadhost ended with %d:\n%s" % (status, self.text()))
        if not os.path.exists(saved):
            fail("the drawing was not saved")
        return self.text()


def audit(path):
    """The saved drawing opens in ezdxf without audit errors (when ezdxf is there)."""
    try:
        import ezdxf
    except ImportError:
        print("ezdxf not installed: the saved drawing is not audited")
        return
    auditor = ezdxf.readfile(path).audit()
    if auditor.has_errors:
        fail("ezdxf finds errors in %s: %s" % (path, [str(e.message) for e in auditor.errors]))


def answers(transcript):
    """The points the clicks gave, in order."""
    return re.findall(r": ?(-?[0-9.]+,-?[0-9.]+)\n", transcript)


def listing(transcript):
    """The lines of ".list": one entity a line, its type first."""
    return "\n".join(line for line in transcript.splitlines() if re.match(r"[A-Z][A-Z0-9_]* layer=", line))


def replay(cadhost, install, work, points):
    """The same actions as a session script."""
    route, signs = points[:3], points[3:5]
    script = ["TavrixDrogaEwakuacyjna"] + route + ["", "Tavrix", "tree Tavrix/Fire equipment", "list 20001 #0",
              "type 20005 60", "click Insert"] + signs + ["ESC", "click Close", ".list", ".list"]
    path = os.path.join(work, "replay.scr")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(script) + "\n")
    os.makedirs(os.path.join(work, "appdata-script"), exist_ok=True)
    transcript = os.path.join(work, "replay.txt")
    result = subprocess.run(
        [cadhost, "--install", install, "--utilpack", os.path.join(work, "no-companion"),
         "--appdata", os.path.join(work, "appdata-script"),
         "--registry", os.path.join(work, "registry-script.hive"),
         "--open", os.path.join(install, "Samples", "Office.dwg"), "--script", path, "--transcript", transcript],
        cwd=work, capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        fail("the script ended with %d:\n%s%s" % (result.returncode, result.stdout, result.stderr))
    with open(transcript, encoding="utf-8") as f:
        return listing(f.read())


def main():
    cadhost, shot, install, work, references = [os.path.abspath(a) for a in sys.argv[1:6]]
    missing = [tool for tool in ("Xvfb", "xdotool") if not shutil.which(tool)]
    if missing:
        print("SKIP: %s not installed (Debian packages xvfb, xdotool)" % " and ".join(missing))
        return SKIP
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    os.makedirs(references, exist_ok=True)
    session = Session(cadhost, shot, install, work, references)
    try:
        session.start_server()
        transcript = session.run()
    finally:
        session.stop()
    points = answers(transcript)
    if len(points) != 5:
        fail("expected 5 picked points, the command line shows %d:\n%s" % (len(points), transcript))
    by_hand = listing(transcript)
    by_script = replay(cadhost, install, work, points)
    if not by_hand or by_hand != by_script:
        fail("the drawing made by hand lists\n%s\nthe same actions by script\n%s" % (by_hand, by_script))
    added = by_hand.splitlines()[-3:]  # of the second listing
    if not (added[0].startswith("LWPOLYLINE layer=0") and all(" F001 at " in a and "scale=60" in a for a in added[1:])):
        fail("expected the route and two references of F001 at scale 60 last, got:\n" + "\n".join(added))
    print("the listing of the drawing made by hand equals the script's")
    audit(os.path.join(work, "gui.dwg"))
    if session.pictures_off:
        fail("pictures beyond the tolerance: " + ", ".join(session.pictures_off))
    return 0


if __name__ == "__main__":
    sys.exit(main())
