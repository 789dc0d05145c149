#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/ConsoleOverlay.h"
#include "engine/core/XmlNode.h"

namespace KavellEngine {

class Instance_Base;
class Instance_Movie;

// The "Instance Tree" page of the console overlay: walks the live tree from the root, shows the
// current instance's properties, toggles its flags, reorders children and tweaks its position,
// scale, rotation and text box with the arrow keys. Every finished tweak that changed something
// is recorded, before and after, in "tweaks.xml" in the saved-games folder.
class CConsoleOverlayInstanceTree : public IConsoleOverlay {
public:
    static constexpr int kRowsPerPage = 23;

    String GetName() const override { return String(u"Instance Tree"); }
    void Draw(IOverlayCanvas& canvas, const WeakHandle& instance, const OverlayRect& rect) override;
    bool OnMouseDown(const WeakHandle& instance, int button, uint32_t flags, int extra) override;
    bool OnKeyDown(const WeakHandle& instance, uint16_t key) override;
    void OnActivate(const WeakHandle&) override {}
    void OnDeactivate(const WeakHandle&) override {}

    // What a click on a button of the page does.
    void Press(int group, int id);
    // The canvas a click is tested against: the one drawn last.
    void SetClickCanvas(const IOverlayCanvas* canvas) { m_ClickCanvas = canvas; }

    Instance_Base* GetCurrent();
    void SetCurrent(const WeakHandle& instance);
    bool IsTweaking() const { return m_Tweaking; }
    const XmlNode* GetTweakDocument() const { return m_TweakDocument.get(); }
    uint32_t GetPageIndex() const { return m_PageIndex; }

private:
    struct TweakRecord {
        WeakHandle instance;
        float x = 0.0f;
        float y = 0.0f;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        float rotation = 0.0f;
        uint32_t boxWidth = 0;
        uint32_t boxHeight = 0;
    };

    static TweakRecord Record(Instance_Base& instance);
    void FinishTweak();
    void DrawPanel(IOverlayCanvas& canvas, const char16_t* title, float left, float top, float right, float bottom);
    void DrawChildren(IOverlayCanvas& canvas, Instance_Movie& movie, float bottom);
    void DrawImage(IOverlayCanvas& canvas, Instance_Base& current);
    void DrawProperties(IOverlayCanvas& canvas, Instance_Base& current, float bottom);
    void DrawTweaking(IOverlayCanvas& canvas);
    void Button(IOverlayCanvas& canvas, float x, float y, const String& label, int group, int id);

    WeakHandle m_Current;
    uint32_t m_PageIndex = 0;
    bool m_DimBackground = true;
    bool m_Tweaking = false;
    bool m_Locate = false;
    float m_MovementStep = 1.0f;
    float m_ScaleStep = 1.0f;
    float m_RotationStep = 1.0f;
    int m_SizeStep = 1;
    int m_BookmarkIndex = -1;
    TweakRecord m_Tweak;
    std::unique_ptr<XmlNode> m_TweakDocument;
    const IOverlayCanvas* m_ClickCanvas = nullptr;
};

} // namespace KavellEngine
