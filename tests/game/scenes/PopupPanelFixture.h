#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/TextConvert.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/Button.h"
#include "game/scenes/Popup.h"
#include "tests/game/minigames/CasinoWorld.h"

namespace PetalwickTest {

// The close-ups and popup panels of a scene, tried over the casino's world with a library of the
// test's own: popups of the board opened from it, their instances found by path and their
// buttons pressed. A test's fixture sets the world up with its library.
class PopupPanelFixture : public ::testing::Test, public CasinoWorld {
protected:
    void TearDown() override { TearDownWorld(); }

    // A popup of the board with that many frames, open at frame `first` (from 1). A POPUP_PANEL
    // element given makes the popup's panel, and every frame then reports to it.
    Petalwick::Popup* Open(const std::string& definition, int frames, const std::string& panelElement = std::string(),
                           int first = 1)
    {
        Petalwick::Popup* popup = MakePopup(definition, definition);
        EXPECT_NE(popup, nullptr);
        if (!popup) {
            return nullptr;
        }
        const std::string reports = panelElement.empty() ? "" : " send_change_frame=\"true\"";
        std::string element = "<POPUP id=\"" + definition + "\" frame=\"" + std::to_string(first) + "\">" + panelElement;
        for (int i = 1; i <= frames; ++i) {
            element += "<FRAME number=\"" + std::to_string(i) + "\"" + reports + "/>";
        }
        KavellEngine::XmlNode node;
        EXPECT_TRUE(node.Parse(element + "</POPUP>", false));
        EXPECT_TRUE(popup->ReadSettings(node));
        popup->Open();
        Step();
        return popup;
    }
    template <typename T>
    T* Find(KavellEngine::Instance_Base& parent, const std::string& path) const
    {
        return dynamic_cast<T*>(
            parent.FindChildByPath(KavellEngine::Utf8ToWide(path)).template GetAs<KavellEngine::Instance_Base>());
    }
    void Press(KavellEngine::Instance_Base& parent, const std::string& path)
    {
        auto* button = Find<KavellEngine::Button>(parent, path);
        ASSERT_NE(button, nullptr) << path;
        button->Click(0);
    }
};

} // namespace PetalwickTest
