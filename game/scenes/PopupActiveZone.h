#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/String.h"
#include "game/scenes/PopupAction.h"
#include "game/scenes/PopupPointer.h"

namespace KavellEngine {
class XmlNode;
}

namespace Petalwick {

class Popup;
class PopupFrame;
class PopupItemView;
class PuzzleItem;

// A part of a popup's picture that reacts to the player (an ACTIVE_ZONE element): a click, the
// drop of an inventory item, a press that starts a drag, or nothing. Its picture is the popup's
// descendant named by its id; a zone that is a findable item shows an item view that plays the
// found animation.
class PopupActiveZone {
public:
    enum Type : int32_t { kClick = 0, kUse = 1, kDrag = 2, kStatic = 3 };
    // Template parameters a zone may give: param_1 to param_16.
    static constexpr int kMaxParameters = 16;
    // Alpha above which a mask pixel counts as opaque, and the half size of the window tested.
    static constexpr uint32_t kAlphaThreshold = 60;
    static constexpr int32_t kAlphaWindow = 3;

    explicit PopupActiveZone(PopupFrame* frame);
    virtual ~PopupActiveZone();
    PopupActiveZone(const PopupActiveZone&) = delete;
    PopupActiveZone& operator=(const PopupActiveZone&) = delete;

    // False for a zone without id or type, with another type word, a use zone without item_id,
    // a template its frame does not have, or an action that does not read.
    bool Read(const KavellEngine::XmlNode& element);
    void Write(KavellEngine::XmlNode& parent) const;

    void Attach(const KavellEngine::WeakHandle& picture);
    // The zone's picture shows that timeline frame; an item zone makes its view the first time.
    void SetFrame(int32_t index);
    void ShowItemView();

    void RunActions();
    // Completed goto_frame events run again, so a picture that an action moved shows that frame
    // again when its popup reopens.
    void ReapplyCompleted();
    bool Click();
    bool UseItem(PuzzleItem& item);

    // Pointer tests, the pointer taken in the root's coordinates.
    bool PointerInBounds();
    bool AlphaAtPointer() const;
    bool ItemViewHit() const;
    // Whether any mask pixel in the window around the point (global coordinates) is opaque.
    virtual bool AlphaHitTest(float x, float y) const;
    // The zone's own tests beyond its bounds: the alpha mask and the item view, when they apply.
    bool PassesPointerTests() const;

    void Glint();
    void OverGlint();

    // A value that begins and ends with "$" names a template parameter and gives its value; a
    // parameter the zone does not give leaves the value as written.
    KavellEngine::String ExpandParameter(const KavellEngine::String& value) const;
    PopupAction* FindActionById(const KavellEngine::String& id) const;

    const KavellEngine::String& GetId() const { return m_Id; }
    void SetId(const KavellEngine::String& id) { m_Id = id; }
    void SetMessageText1(const KavellEngine::String& text) { m_MessageText1 = text; }
    void SetMessageText2(const KavellEngine::String& text) { m_MessageText2 = text; }
    const KavellEngine::String& GetMessageText1() const { return m_MessageText1; }
    const KavellEngine::String& GetMessageText2() const { return m_MessageText2; }
    PopupFrame* GetFrame() const { return m_Frame; }
    Popup* GetPopup() const;
    const PopupActionList& GetActions() const { return m_Actions; }
    int32_t GetType() const { return m_Type; }
    const KavellEngine::String& GetItemId() const { return m_ItemId; }
    bool IsDisabled() const { return m_Disabled; }
    void SetDisabled(bool disabled) { m_Disabled = disabled; }
    const KavellEngine::WeakHandle& GetPicture() const { return m_Picture; }
    // The picture's global bounds as the last pointer test found them.
    const GlobalBox& GetBounds() const { return m_Bounds; }
    bool IsItem() const { return m_IsItem; }
    void SetIsItem(bool isItem) { m_IsItem = isItem; }
    PopupItemView* GetItemView() const { return m_ItemView.get(); }
    const KavellEngine::String& GetViewName() const { return m_ViewName; }
    bool IsListable() const { return m_Listable; }
    bool IsSnfListable() const { return m_SnfListable; }
    bool IsHintable() const { return m_Hintable; }
    void SetHintable(bool hintable) { m_Hintable = hintable; }
    bool IsGlowable() const { return m_Glowable; }
    void SetGlowable(bool glowable) { m_Glowable = glowable; }
    bool IsOverGlowable() const { return m_OverGlowable; }
    int32_t GetFrameIndex() const { return m_FrameIndex; }
    // The frame shown at the next attach.
    void SetFrameIndex(int32_t index) { m_FrameIndex = index; }
    bool IsSaved() const { return m_Saved; }
    // Zones that logic makes at run time are not saved.
    void SetSaved(bool saved) { m_Saved = saved; }
    const std::map<KavellEngine::String, KavellEngine::String>& GetParameters() const { return m_Parameters; }
    const std::vector<uint32_t>& GetAlphaMask() const { return m_AlphaMask; }
    void SetAlphaMask(std::vector<uint32_t> pixels, uint32_t width, uint32_t height);

private:
    bool ReadTemplateParameters(const KavellEngine::XmlNode& element);
    bool ReadSettings(const KavellEngine::XmlNode& settings);
    void BuildAlphaMask();
    void SpawnAtCentre(const char16_t* effect);

    std::vector<uint32_t> m_AlphaMask;
    uint32_t m_MaskWidth = 0;
    uint32_t m_MaskHeight = 0;
    PopupFrame* m_Frame = nullptr;
    PopupActionList m_Actions;
    KavellEngine::String m_Id;
    int32_t m_Type = kClick;
    KavellEngine::String m_ItemId;
    bool m_Disabled = false;
    bool m_CheckAlpha = false;
    bool m_CheckItemAlpha = true;
    KavellEngine::WeakHandle m_Picture;
    GlobalBox m_Bounds;
    bool m_IsItem = false;
    std::unique_ptr<PopupItemView> m_ItemView;
    KavellEngine::String m_ViewName;
    bool m_Listable = false;
    bool m_SnfListable = false;
    std::map<KavellEngine::String, KavellEngine::String> m_Parameters;
    bool m_Hintable = false;
    bool m_Glowable = false;
    bool m_OverGlowable = false;
    KavellEngine::String m_MessageText1;
    KavellEngine::String m_MessageText2;
    KavellEngine::String m_MessageId;
    int32_t m_FrameIndex = 0;
    bool m_Saved = true;
};

} // namespace Petalwick
