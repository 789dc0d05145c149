#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/AppInfo.h"
#include "engine/core/ProfileMgr.h"
#include "engine/core/SaveStore.h"
#include "platform/system/TestSystem.h"
#include "tests/support/TempFolder.h"

namespace PetalwickTest {

// A profile store in a temporary saved-games folder, with a test system whose environment
// points there; Reopen() loads what the last save wrote into a new manager.
class ProfileStoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_System->environment["HOME"] = temp.Path().string() + "/home";
        m_System->environment["XDG_DATA_HOME"] = temp.Path().string() + "/data";
        m_System->environment["XDG_STATE_HOME"] = temp.Path().string() + "/state";
        m_System->displayName = "Pat Player";
        m_PreviousName = KavellEngine::GetApplicationName();
        KavellEngine::SetApplicationName(KavellEngine::String(u"Petalwick"));
        manager = std::make_unique<KavellEngine::IProfileMgr>(KavellEngine::String(u"kvr3.save"), false, 29);
    }
    void TearDown() override
    {
        manager.reset();
        KavellEngine::SetApplicationName(m_PreviousName);
    }

    // The manager is replaced by one that loads the store again.
    KavellEngine::IProfileMgr& Reopen()
    {
        manager.reset();
        manager = std::make_unique<KavellEngine::IProfileMgr>(KavellEngine::String(u"kvr3.save"), false, 29);
        return *manager;
    }

    // The saved store as XML text.
    std::string StoredText()
    {
        const std::unique_ptr<KavellEngine::XmlNode> root =
            store.LoadXml(KavellEngine::String(u"kvr3.save"), KavellEngine::SaveFolder::SavedGames);
        if (!root) {
            return std::string();
        }
        KavellEngine::String text;
        root->ToString(text);
        return text.ToUtf8();
    }

    KavellTest::TempFolder temp;
    Platform::ScopedTestSystem m_System;
    KavellEngine::String m_PreviousName;
    KavellEngine::SaveStore store{KavellEngine::String(u"Kavell Test Title")};
    std::unique_ptr<KavellEngine::IProfileMgr> manager;
};

} // namespace PetalwickTest
