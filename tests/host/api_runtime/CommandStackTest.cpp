// The command stack and the system registry's service objects.
#include <gtest/gtest.h>

#include "host/Session.h"
#include "zcadsapi.h"

namespace {

// handlerA adds 1 and handlerB adds 10, so the total shows which handler ran and how often.
int calls = 0;
void handlerA() { ++calls; }
void handlerB() { calls += 10; }

// The command stack is looked up in the system registry by its key and cast to check its class.
ZcEdCommandStack* stack() { return ZcEdCommandStack::cast(zcrxSysRegistry()->at(L"ZCAD_REGISTERED_COMMANDS")); }

TEST(RuntimeCommandStackTest, ServiceObjectsHaveTheirClasses) {
    ZcRxObject* commands = zcrxSysRegistry()->at(L"ZCAD_REGISTERED_COMMANDS");
    ZcRxObject* linker = zcrxSysRegistry()->at(L"DynamicLinker");
    ASSERT_NE(commands, nullptr);
    ASSERT_NE(linker, nullptr);
    EXPECT_TRUE(commands->isKindOf(ZcEdCommandStack::desc()));
    // cast returns null when the object is of another class.
    EXPECT_EQ(ZcRxDynamicLinker::cast(commands), nullptr);
    EXPECT_EQ(ZcEdCommandStack::cast(linker), nullptr);
    EXPECT_NE(ZcRxDynamicLinker::cast(linker), nullptr);
    EXPECT_EQ(zcrxSysRegistry()->at(L"NoSuchService"), nullptr);
    EXPECT_EQ(zcrxSysRegistry()->at(L"dynamiclinker"), nullptr);  // keys are case-sensitive
}

TEST(RuntimeCommandStackTest, AddLookupAndRemoveGroup) {
    host::Session session;
    ZcEdCommand* returned = nullptr;
    // The last argument receives the new command, which is later compared with what the lookup
    // finds.
    ASSERT_EQ(stack()->addCommand(L"Grp", L"Alpha", L"AlphaLocal", 1, handlerA, nullptr, -1, nullptr, &returned),
              Zcad::eOk);
    ASSERT_NE(returned, nullptr);
    EXPECT_EQ(stack()->addCommand(L"Grp", L"Beta", nullptr, 1, handlerB), Zcad::eOk);
    // Same global name in the group: refused, the first one stays.
    EXPECT_EQ(stack()->addCommand(L"GRP", L"ALPHA", L"Other", 1, handlerB), Zcad::eDuplicateKey);
    // An empty global name and a null function are both refused.
    EXPECT_EQ(stack()->addCommand(L"Grp", L"", L"x", 1, handlerB), Zcad::eInvalidInput);
    EXPECT_EQ(stack()->addCommand(L"Grp", L"Gamma", L"x", 1, nullptr), Zcad::eInvalidInput);

    ZcEdCommand* alpha = stack()->lookupGlobalCmd(L"alpha");
    ASSERT_EQ(alpha, returned);
    EXPECT_STREQ(alpha->globalName(), L"Alpha");
    EXPECT_STREQ(alpha->localName(), L"AlphaLocal");
    EXPECT_EQ(alpha->commandFlags(), 1);
    EXPECT_EQ(alpha->functionAddr(), &handlerA);
    EXPECT_EQ(stack()->lookupLocalCmd(L"ALPHALOCAL"), alpha);
    // A second argument of true limits the search to global names, so the local name is not found.
    EXPECT_EQ(stack()->lookupCmd(L"alphalocal", false), alpha);
    EXPECT_EQ(stack()->lookupCmd(L"alphalocal", true), nullptr);
    // With a null local name, the global name serves as the local one.
    EXPECT_STREQ(stack()->lookupGlobalCmd(L"Beta")->localName(), L"Beta");  // null local name

    EXPECT_EQ(stack()->removeCmd(L"Grp", L"beta"), Zcad::eOk);
    EXPECT_EQ(stack()->lookupGlobalCmd(L"Beta"), nullptr);
    // Removing the same command again, or removing from an unknown group, gives eKeyNotFound.
    EXPECT_EQ(stack()->removeCmd(L"Grp", L"Beta"), Zcad::eKeyNotFound);
    EXPECT_EQ(stack()->removeCmd(L"Nope", L"Alpha"), Zcad::eKeyNotFound);

    // Removing the group, matched without regard to case, takes all of its commands with it.
    EXPECT_EQ(stack()->removeGroup(L"grp"), Zcad::eOk);
    EXPECT_EQ(stack()->lookupGlobalCmd(L"Alpha"), nullptr);
    EXPECT_EQ(stack()->removeGroup(L"Grp"), Zcad::eKeyNotFound);
}

TEST(RuntimeCommandStackTest, NewestGroupIsSearchedFirst) {
    host::Session session;
    // Both groups define "Same". The lookup finds the one in the group added last, and
    // popGroupToTop("old") makes the other group win.
    ASSERT_EQ(stack()->addCommand(L"Old", L"Same", L"Same", 0, handlerA), Zcad::eOk);
    ASSERT_EQ(stack()->addCommand(L"New", L"Same", L"Same", 0, handlerB), Zcad::eOk);
    EXPECT_STREQ(stack()->lookupGlobalCmd(L"same")->groupName(), L"New");
    EXPECT_EQ(stack()->popGroupToTop(L"old"), Zcad::eOk);
    EXPECT_STREQ(stack()->lookupGlobalCmd(L"same")->groupName(), L"Old");
    EXPECT_EQ(stack()->numGroups(), 2);
}

TEST(RuntimeCommandStackTest, SessionRunsCommandsByEitherName) {
    host::Session session;
    // calls is shared across tests, so it is reset before counting.
    calls = 0;
    ASSERT_EQ(stack()->addCommand(L"Grp", L"Global", L"Lokal", 0, handlerA), Zcad::eOk);
    EXPECT_TRUE(session.runCommand(L"lokal"));
    EXPECT_TRUE(session.runCommand(L"GLOBAL"));
    // A leading "_" selects the command by its global name.
    EXPECT_TRUE(session.runCommand(L"_global"));
    EXPECT_FALSE(session.runCommand(L"_lokal"));  // "_" asks for the global name
    // Three runs of handlerA, one for each accepted name: 3 × 1 = 3.
    EXPECT_EQ(calls, 3);
}

}  // namespace
