#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/ClientDll.h"
#include "engine/runtime/ClientInputForwarder.h"
#include "platform/system/SharedLibrary.h"
#include "tests/support/TempFolder.h"

using namespace KavellEngine;

namespace {

// A program folder holding copies of the stand-in companion library under the names the bridge
// looks for.
class ClientDllTest : public ::testing::Test {
protected:
    void Place(const char* built, const char* as)
    {
        std::filesystem::copy_file(built, folder.Path() / as, std::filesystem::copy_options::overwrite_existing);
    }

    // What the library that the bridge loaded has written, read through a second opening of it.
    std::string ClientLog(const char* as)
    {
        std::unique_ptr<Platform::SharedLibrary> library = Platform::OpenSharedLibrary((folder.Path() / as).string());
        if (!library) {
            return "<no library>";
        }
        auto log = reinterpret_cast<const char* (*)()>(library->Symbol("TestClientLog"));
        return log ? log() : "<no log>";
    }

    KavellTest::TempFolder folder;
};

} // namespace

TEST_F(ClientDllTest, WithoutTheLibraryEveryCallGoesToADefaultThatDoesNothing)
{
    ClientDll client;
    EXPECT_FALSE(client.Load(folder.Slash(), ClientStartupRecord::Make(0, 1)));
    EXPECT_FALSE(client.IsLoaded());
    client.MouseEvent(1.0, 0, true, 2, 3);
    client.ReportOptions({String(u"FullScreen")}, {String(u"0")}, 1.0);
    client.FramePresented();
    client.Shutdown();
    // A name that is not a path the loader must search for is never opened.
    EXPECT_EQ(Platform::OpenSharedLibrary("KVFBClient.so"), nullptr);
}

TEST_F(ClientDllTest, TheDebugBuildIsPreferredAndHearsEveryCall)
{
    Place(KAVELL_TEST_CLIENT_RELEASE, "KVFBClient.so");
    Place(KAVELL_TEST_CLIENT_DEBUG, "KVFBClientD.so");
    {
        ClientDll client;
        // Version 1.0.0.1: build 0 and revision 1 give the number 1.
        ASSERT_TRUE(client.Load(folder.Slash(), ClientStartupRecord::Make(0, 1)));
        ClientInputForwarder forwarder(client, [] { return 2.5; });
        Event_Mouse press(Event_Base::kMouseDown);
        press.button = 1;
        press.x = 10;
        press.y = 20;
        forwarder.OnEvent(&press);
        Event_Key up(Event_Base::kKeyUp);
        up.key = 65;
        forwarder.OnEvent(&up);
        client.ReportOptions({String(u"FullScreen"), String(u"16Bit")}, {String(u"1"), String(u"0")}, 2.5);
        client.FramePresented();
        client.Shutdown();
        EXPECT_EQ(ClientLog("KVFBClientD.so"), "debug start 65546 1\n"
                                               "debug mouse p0 1 1 10,20 -1\n"
                                               "debug key p0 65 0 -1\n"
                                               "debug options Options FullScreen=1 16Bit=0\n"
                                               "debug frame\n"
                                               "debug shutdown ui\n");
    }
    EXPECT_EQ(ClientLog("KVFBClient.so"), "");
}

TEST_F(ClientDllTest, AnInactiveClientStillHearsItsOtherCalls)
{
    Place(KAVELL_TEST_CLIENT_RELEASE, "KVFBClient.so");
    ClientDll client;
    EXPECT_FALSE(client.Load(folder.Slash(), ClientStartupRecord::Make(6, 5535)));
    EXPECT_TRUE(client.IsLoaded());
    client.FramePresented();
    EXPECT_EQ(ClientLog("KVFBClient.so"), "release start 65546 65535\nrelease frame\n");
}

// Loading again from a folder without the library lets the first one go with all its entry
// points: later calls reach the defaults, never the library that was let go.
TEST_F(ClientDllTest, ALoadWithoutTheLibraryForgetsTheEntriesOfTheOneBefore)
{
    Place(KAVELL_TEST_CLIENT_RELEASE, "KVFBClient.so");
    // Held open here so that a stale entry point would still land in it and be heard.
    const std::unique_ptr<Platform::SharedLibrary> held =
        Platform::OpenSharedLibrary((folder.Path() / "KVFBClient.so").string());
    ASSERT_NE(held, nullptr);
    ClientDll client;
    ASSERT_TRUE(client.Load(folder.Slash(), ClientStartupRecord::Make(0, 1)));
    client.FramePresented();

    EXPECT_FALSE(client.Load(folder.Slash() + "elsewhere/", ClientStartupRecord::Make(0, 1)));
    EXPECT_FALSE(client.IsLoaded());
    client.MouseEvent(1.0, 0, true, 2, 3);
    client.KeyEvent(1.0, 65, true);
    client.ReportOptions({String(u"FullScreen")}, {String(u"0")}, 1.0);
    client.FramePresented();
    client.Shutdown();
    EXPECT_EQ(ClientLog("KVFBClient.so"), "release start 65546 1\nrelease frame\n");
}
