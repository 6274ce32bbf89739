#!/usr/bin/env python3
"""cadhost typed at on a terminal: the prompt, answers, a dialog's prompt, history, Ctrl-D.

terminal.py CADHOST INSTALL WORK EDITING(0/1)"""
import os
import pty
import select
import sys
import time

cadhost, install, work, editing = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4] == "1"
os.makedirs(work, exist_ok=True)
env = dict(os.environ, HOME=work, TERM="xterm")
pid, fd = pty.fork()
if pid == 0:
    os.execve(cadhost, [cadhost, "--install", install, "--appdata", os.path.join(work, "appdata"),
                        "--registry", os.path.join(work, "registry.hive")], env)

seen = b""


def expect(text, timeout=20.0):
    """Reads until text shows up after what was matched before."""
    global seen
    end = time.time() + timeout
    while text.encode() not in seen:
        left = end - time.time()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            sys.exit(f"timed out waiting for {text!r}; the screen shows:\n{seen.decode(errors='replace')}")
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            chunk = b""
        if not chunk:
            sys.exit(f"cadhost ended before {text!r}:\n{seen.decode(errors='replace')}")
        seen += chunk
    seen = seen[seen.index(text.encode()) + len(text):]


def type_line(text):
    os.write(fd, text.encode() + b"\r")


steps = [
    ("TavrixInfo", "Tavrix_v2023.0.01_("),
    (".setvar TEXTSIZE 5", "Command: "),
    (".getvar textsize", "TEXTSIZE = 5.0000"),
    ("ESC", "*Cancel*"),
    ("nosuch", 'Unknown command "NOSUCH".'),
]
expect("Command: ")
for line, answer in steps:
    type_line(line)
    expect(answer)
if editing:
    # Up three times recalls ".getvar textsize" (ESC and the unknown name came after it).
    expect("Command: ")
    os.write(fd, b"\x1b[A\x1b[A\x1b[A\r")
    expect("TEXTSIZE = 5.0000")
expect("Command: ")
# A dialog prompts with its title; help lists its actions and controls.
for line, answer in [("Tavrix", 'Dialog "Tavrix" (help lists the actions): '),
                     ("help", 'button 1 "Insert" default'), ("close", "[Dialog] close")]:
    type_line(line)
    expect(answer)
expect("Command: ")
os.write(fd, b"\x04")  # Ctrl-D ends the session
_, status = os.waitpid(pid, 0)
if os.WEXITSTATUS(status) != 0:
    sys.exit(f"cadhost ended with {os.WEXITSTATUS(status)}")
if editing and ".getvar textsize" not in open(os.path.join(work, ".cadhost_history")).read():
    sys.exit("the history was not kept in ~/.cadhost_history")
