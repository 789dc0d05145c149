/*
 * Draws one page of buttons and text about a live instance and acts on the clicks and keys that
 * follow. Drawing registers buttons on the canvas, each with a group and an id; a mouse press asks
 * that same canvas which button was hit and passes the pair on to be carried out. The selected
 * instance is held by weak handle, so drawing, presses and keys each resolve it again and stop on
 * null. Tweak mode takes a snapshot when it starts, lets the arrow keys edit the instance, and on
 * leaving adds the differences to an XML document kept in memory.
 */
#include "engine/runtime/ConsoleOverlayInstanceTree.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/SaveStore.h"
#include "engine/render/BlendModes.h"
#include "engine/scene/Instance_Image.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/Instance_Text.h"
#include "engine/scene/UserInterface.h"
#include "platform/system/System.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/WindowSystem.h"

namespace KavellEngine {

namespace {

// Used in both directions: OnKeyDown turns degree steps into radians with it and FinishTweak turns
// radians back into degrees.
constexpr float kPi = 3.1415925f;
constexpr int kTextSize = 10;
constexpr uint32_t kPanelColour = 0xA0FFFFFFu;
constexpr uint32_t kTextColour = 0xFF000000u;
constexpr uint32_t kDimColour = 0x80000000u;
constexpr float kRowHeight = 14.0f;

// In the first three groups a button's id is an index into the whole child list; in kCommand it is
// a Command value.
enum Group { kChildRow = 0, kMoveUp = 1, kMoveDown = 2, kCommand = 3 };
enum Command {
    kDim = 0, kUp = 1, kVisible = 2, kInput = 3, kBlend = 4, kMasking = 5, kMaskClear = 6, kLocate = 7,
    kPreviousPage = 8, kNextPage = 9, kTweak = 10, kMoveStep = 11, kSnap = 12, kScaleStep = 13, kResetScale = 14,
    kRotationStep = 15, kResetRotation = 16, kSizeStep = 17, kNextBookmark = 18,
};

// Windows virtual-key codes of the arrow keys. The up key has its own suffix because kUp is
// already a Command in this namespace.
constexpr uint16_t kLeft = 0x25;
constexpr uint16_t kUpKey = 0x26;
constexpr uint16_t kRight = 0x27;
constexpr uint16_t kDown = 0x28;

// Indexed by the material's mode bits, so the order must follow the mode numbers. The count of six
// is repeated as a literal in DrawProperties and in the kBlend command; all three have to change
// together.
const char16_t* const kBlendNames[] = {u"NoBlend", u"Alpha", u"Additive", u"NoTexture", u"MaskLayer", u"Debug"};

// A class without an instance class record still gets a row, labelled Unknown.
String ElementName(const Instance_Base& instance)
{
    const RInstanceClass* record = CastToRInstanceClass(instance.GetClass());
    return record ? record->GetElementName() : String(u"Unknown");
}

// The caller picks the name: the full name for the current instance, the short one for a child
// row. A text instance also shows its string, as in Element: title = "Hello"; an empty string adds
// nothing.
String RowText(const Instance_Base& instance, const String& name)
{
    String text = Format(u"%s: %s", ElementName(instance), name);
    if (const auto* textInstance = dynamic_cast<const Instance_Text*>(&instance)) {
        if (!textInstance->GetTextString().IsEmpty()) {
            text = text + u" = \"" + textInstance->GetTextString() + u"\"";
        }
    }
    return text;
}

// The one image in the subtree, or null when there is none or more than one.
Instance_Image* SingleImage(Instance_Base& instance, int& found)
{
    // The counter is shared by the whole recursion and must start at 0. An image ends its branch
    // here, so anything below an image is not searched.
    if (auto* image = dynamic_cast<Instance_Image*>(&instance)) {
        ++found;
        return image;
    }
    Instance_Image* single = nullptr;
    if (auto* movie = dynamic_cast<Instance_Movie*>(&instance)) {
        for (Instance_Base* child : movie->GetChildren()) {
            if (Instance_Image* image = SingleImage(*child, found)) {
                single = image;
            }
            // A second image settles the answer, so the remaining siblings are skipped and each
            // caller up the chain returns null too.
            if (found > 1) {
                return nullptr;
            }
        }
    }
    // An empty movie visited after the image returns null, but the caller keeps its earlier find,
    // because only a non-null result replaces it.
    return found == 1 ? single : nullptr;
}

// Steps through the cycle and wraps: with 1, 10, 0.1 the value 10 gives 0.1 and 0.1 gives 1. The
// exact float comparison works because the steps are only ever set from these same literals; a
// value not in the list restarts at the first entry.
float NextStep(float step, std::initializer_list<float> cycle)
{
    const auto at = std::find(cycle.begin(), cycle.end(), step);
    return at == cycle.end() || at + 1 == cycle.end() ? *cycle.begin() : *(at + 1);
}

// Ownership moves to the parent; the returned pointer is only borrowed, for filling in the new
// node.
XmlNode* AddChild(XmlNode& parent, const char16_t* name)
{
    auto child = std::make_unique<XmlNode>();
    child->SetName(String(name));
    return parent.AppendChild(std::move(child));
}

// A changed property: its "from" and "to" children, each with the attributes given.
void AddChange(XmlNode& tweak, const char16_t* property, const char16_t* a, const char16_t* b, const String& fromA,
               const String& fromB, const String& toA, const String& toB)
{
    XmlNode* node = AddChild(tweak, property);
    XmlNode* from = AddChild(*node, u"from");
    from->SetAttribute(String(a), fromA);
    from->SetAttribute(String(b), fromB);
    XmlNode* to = AddChild(*node, u"to");
    to->SetAttribute(String(a), toA);
    to->SetAttribute(String(b), toB);
}

} // namespace

// When the selected instance has gone, the selection falls back to the root of the user interface
// and stays there. Without a user interface the handle is empty, so callers must check the result
// for null.
Instance_Base* CConsoleOverlayInstanceTree::GetCurrent()
{
    if (!m_Current.IsValid()) {
        const UserInterface* ui = UserInterface::Get();
        m_Current = ui ? ui->GetRootHandle() : WeakHandle();
    }
    return m_Current.GetAs<Instance_Base>();
}

// The page number belongs to the previous instance's child list, so a new selection starts again
// at the first page.
void CConsoleOverlayInstanceTree::SetCurrent(const WeakHandle& instance)
{
    m_Current = instance;
    m_PageIndex = 0;
}

// The clickable area is estimated at 8 units a character, not measured. "Up" at x 30 therefore
// ends at 46, clear of the text at 60; a longer label needs its neighbours checked in the same
// way.
void CConsoleOverlayInstanceTree::Button(IOverlayCanvas& canvas, float x, float y, const String& label, int group, int id)
{
    canvas.DrawText(int(x), int(y), kTextSize, kTextColour, label);
    canvas.AddButton(x, y, x + 8.0f * static_cast<float>(label.Length()), y + kRowHeight, group, id);
}

// The title tab sits in the 16 units above top, so a caller must leave that room free. Its width
// uses the same 8 units a character, plus 8 for margins: "Tweaking" gets 72.
void CConsoleOverlayInstanceTree::DrawPanel(IOverlayCanvas& canvas, const char16_t* title, float left, float top,
                                            float right, float bottom)
{
    canvas.FillRect(int(left), int(top) - 16, int(left) + 8 * static_cast<int>(String(title).Length()) + 8, int(top),
                    kPanelColour);
    canvas.DrawText(int(left) + 4, int(top) - 15, kTextSize, kTextColour, String(title));
    canvas.FillRect(int(left), int(top), int(right), int(bottom), kPanelColour);
}

void CConsoleOverlayInstanceTree::Draw(IOverlayCanvas& canvas, const WeakHandle&, const OverlayRect& rect)
{
    canvas.Clear();
    // Later clicks are tested against this canvas, since it holds the buttons just added. The
    // pointer is not owned, so the canvas has to outlive its use in OnMouseDown.
    m_ClickCanvas = &canvas;
    Instance_Base* current = GetCurrent();
    if (!current) {
        return;
    }
    const auto bottom = static_cast<float>(rect.bottom);
    // Tweak mode shows only these two panels. With no child rows, Up or Next Bookmark buttons on
    // the page, a click cannot move the selection away from the instance whose snapshot was taken.
    if (m_Tweaking) {
        DrawTweaking(canvas);
        DrawProperties(canvas, *current, bottom);
        return;
    }
    if (m_DimBackground) {
        canvas.FillRect(rect.left, rect.top, rect.right, rect.bottom, kDimColour);
    }
    DrawPanel(canvas, u"Current Instance", 25, 35, 775, 85);
    if (current->GetParent()) {
        Button(canvas, 30, 40, String(u"Up"), kCommand, kUp);
    }
    canvas.DrawText(60, 40, kTextSize, kTextColour, RowText(*current, current->GetFullName()));
    Button(canvas, 200, 62, Format(u"Dim Background: %s", String(m_DimBackground ? u"On" : u"Off")), kCommand, kDim);
    Button(canvas, 400, 62, String(u"Next Bookmark"), kCommand, kNextBookmark);
    if (auto* movie = dynamic_cast<Instance_Movie*>(current)) {
        DrawChildren(canvas, *movie, bottom);
    }
    DrawImage(canvas, *current);
    DrawProperties(canvas, *current, bottom);
    // Counting in half seconds and testing the fraction makes the outline blink twice a second: at
    // 3.2 s the product is 6.4, fraction 0.4, so it is drawn; at 3.3 s it is 6.6 and hidden.
    if (m_Locate && std::fmod(static_cast<double>(Platform::System().Counter()) /
                                  static_cast<double>(Platform::System().CounterFrequency()) * 2.0,
                              1.0) < 0.5) {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float lower = 0.0f;
        current->GetBounds(left, top, right, lower);
        canvas.OutlineRect(left, top, right, lower, 0xFFFFFFFFu);
    }
}

// Page 1 starts at child 23 and holds children 23 to 45 at most. If the list has shrunk below the
// page's first index, no rows are drawn, but Previous Page is still offered.
void CConsoleOverlayInstanceTree::DrawChildren(IOverlayCanvas& canvas, Instance_Movie& movie, float bottom)
{
    DrawPanel(canvas, u"Child Instances", 25, 120, 510, bottom - 15);
    const InstancePointerList& children = movie.GetChildren();
    const size_t first = static_cast<size_t>(m_PageIndex) * kRowsPerPage;
    for (size_t row = 0; row < kRowsPerPage && first + row < children.size(); ++row) {
        const size_t index = first + row;
        const Instance_Base& child = *children[index];
        const float y = 125.0f + kRowHeight * static_cast<float>(row);
        const uint32_t colour = child.GetVisible() ? 0xFFFFFFFFu : 0x80FFFFFFu;
        canvas.DrawText(50, int(y), kTextSize, colour, RowText(child, child.GetName()));
        // The id is the index in the full list, not the row on the page, so Press needs no
        // knowledge of paging.
        canvas.AddButton(50, y, 500, y + kRowHeight, kChildRow, static_cast<int>(index));
        // The first child gets no up arrow and the last no down arrow. The two click areas split
        // the row height, 0 to 6 and 7 to 14, so they do not overlap.
        if (index > 0) {
            canvas.FillTriangle(30, y + 10, 40, y + 10, 35, y + 2, kTextColour);
            canvas.AddButton(30, y, 40, y + 6, kMoveUp, static_cast<int>(index));
        }
        if (index + 1 < children.size()) {
            canvas.FillTriangle(30, y + 4, 40, y + 4, 35, y + 12, kTextColour);
            canvas.AddButton(30, y + 7, 40, y + kRowHeight, kMoveDown, static_cast<int>(index));
        }
    }
    if (m_PageIndex > 0) {
        Button(canvas, 30, bottom - 35, String(u"Previous Page"), kCommand, kPreviousPage);
    }
    // Strictly less, so exactly 23 children give one page and no button to an empty second one.
    if (first + kRowsPerPage < children.size()) {
        Button(canvas, 400, bottom - 35, String(u"Next Page"), kCommand, kNextPage);
    }
}

void CConsoleOverlayInstanceTree::DrawImage(IOverlayCanvas& canvas, Instance_Base& current)
{
    int found = 0;
    Instance_Image* image = SingleImage(current, found);
    // The zero-size test also protects the divisions by width and height below.
    if (!image || image->GetImageWidth() == 0 || image->GetImageHeight() == 0) {
        return;
    }
    DrawPanel(canvas, u"Instance Image", 525, 120, 775, 370);
    const float width = static_cast<float>(image->GetImageWidth());
    const float height = static_cast<float>(image->GetImageHeight());
    // The smaller ratio fits the whole picture into 240 by 240 without distortion, centred on the
    // panel's middle at (650, 245). A 480 by 120 image gets scale 0.5, so it is drawn 240 by 60
    // from (530, 215). Small images are enlarged.
    const float scale = std::min(240.0f / width, 240.0f / height);
    const float left = 650.0f - width * scale / 2.0f;
    const float top = 245.0f - height * scale / 2.0f;
    const UvRect& uv = image->GetUvRect();
    const float region[4] = {uv.left, uv.top, uv.right, uv.bottom};
    canvas.DrawTexture(left, top, left + width * scale, top + height * scale, image->GetTextureId(), region);
}

void CConsoleOverlayInstanceTree::DrawProperties(IOverlayCanvas& canvas, Instance_Base& current, float bottom)
{
    DrawPanel(canvas, u"Instance Properties", 525, 405, 775, bottom - 15);
    const uint32_t material = current.GetMaterial();
    const uint32_t mode = material & Material::ModeMask;
    // Masked In wins if both bits are set, the same precedence that the kMasking command uses.
    const char16_t* masking = (material & Material::MaskedIn)    ? u"Masked In"
                              : (material & Material::MaskedOut) ? u"Masked Out"
                                                                 : u"Not Masked";
    float y = 410.0f;
    // Each call moves y down one row, so the seven buttons run from 410 to 494 and the plain text
    // lines follow from 508. A new button shifts everything after it.
    auto line = [&](const String& label, int id) {
        Button(canvas, 530, y, label, kCommand, id);
        y += kRowHeight;
    };
    line(String(current.GetVisible() ? u"Visible" : u"Invisible"), kVisible);
    line(String(current.GetInputEnabled() ? u"Input Enabled" : u"Input Disabled"), kInput);
    // Guards the table: a mode number of 6 or more is shown as Alpha instead of reading past the
    // six names.
    line(String(mode < 6 ? kBlendNames[mode] : u"Alpha"), kBlend);
    line(String(masking), kMasking);
    line(String((material & Material::MaskClear) ? u"Mask Clear" : u"No Mask Clear"), kMaskClear);
    line(String(u"Locate"), kLocate);
    line(String(u"Tweak"), kTweak);
    canvas.DrawText(530, int(y), kTextSize, kTextColour, Format(u"Pos=(%.2f,%.2f)", current.GetX(), current.GetY()));
    canvas.DrawText(530, int(y + kRowHeight), kTextSize, kTextColour,
                    Format(u"Scale=(%.3f,%.3f)", current.GetScaleX(), current.GetScaleY()));
    // Shown in radians, although the rotation step in tweak mode is given in degrees.
    canvas.DrawText(530, int(y + 2 * kRowHeight), kTextSize, kTextColour, Format(u"Rot=(%.3f)", current.GetRotation()));
}

// Text and button lines share one y, so the order of the calls is the order on screen. The buttons
// here change step sizes or reset values; the arrow keys do the gradual changes in OnKeyDown.
void CConsoleOverlayInstanceTree::DrawTweaking(IOverlayCanvas& canvas)
{
    DrawPanel(canvas, u"Tweaking", 525, 120, 775, 370);
    float y = 125.0f;
    auto text = [&](const String& line) {
        canvas.DrawText(530, int(y), kTextSize, kTextColour, line);
        y += kRowHeight;
    };
    auto button = [&](const String& label, int id) {
        Button(canvas, 530, y, label, kCommand, id);
        y += kRowHeight;
    };
    text(String(u"Movement (Arrow Keys)"));
    button(Format(u"Move by %g Pixel(s)", double(m_MovementStep)), kMoveStep);
    button(String(u"Snap to Pixel"), kSnap);
    text(String(u"Scaling (Shift + Arrow Keys)"));
    button(Format(u"Adjust Scale by %g", double(m_ScaleStep)), kScaleStep);
    button(String(u"Reset Scale to 1, 1"), kResetScale);
    text(String(u"Rotation (Ctrl + Arrow Keys)"));
    button(Format(u"Adjust Rotation by %g Deg", double(m_RotationStep)), kRotationStep);
    button(String(u"Reset Rotation to 0 Deg"), kResetRotation);
    text(String(u"Text Size (Ctrl + Shift + Arrow Keys)"));
    button(Format(u"Resize by %d Pixel(s)", m_SizeStep), kSizeStep);
}

// Only button 0 is handled. It returns true even when no button of the page was hit, so the result
// does not tell whether anything was pressed.
bool CConsoleOverlayInstanceTree::OnMouseDown(const WeakHandle&, int button, uint32_t, int)
{
    if (button != 0) {
        return false;
    }
    const UserInterface* ui = UserInterface::Get();
    int group = 0;
    int id = 0;
    if (ui && m_ClickCanvas &&
        m_ClickCanvas->HitButton(static_cast<float>(ui->GetMouseX()), static_cast<float>(ui->GetMouseY()), group, id)) {
        Press(group, id);
    }
    return true;
}

void CConsoleOverlayInstanceTree::Press(int group, int id)
{
    Instance_Base* current = GetCurrent();
    if (!current) {
        return;
    }
    auto* movie = dynamic_cast<Instance_Movie*>(current);
    if (group != kCommand) {
        const InstancePointerList* children = movie ? &movie->GetChildren() : nullptr;
        // The id was recorded when the page was last drawn and the live list may have changed
        // since, so it is checked against the current children.
        if (!children || id < 0 || static_cast<size_t>(id) >= children->size()) {
            return;
        }
        Instance_Base* child = (*children)[static_cast<size_t>(id)];
        if (group == kChildRow) {
            // Moves are expressed relative to a neighbour: up on child 3 passes the handle of
            // child 2, down passes that of child 4. The ends of the list have no such neighbour
            // and do nothing.
            SetCurrent(child->GetHandle());
        } else if (group == kMoveUp && id > 0) {
            child->MoveBelow((*children)[static_cast<size_t>(id) - 1]->GetHandle());
        } else if (group == kMoveDown && static_cast<size_t>(id) + 1 < children->size()) {
            child->MoveAbove((*children)[static_cast<size_t>(id) + 1]->GetHandle());
        }
        return;
    }
    const uint32_t material = current->GetMaterial();
    switch (id) {
    case kUp:
        if (Instance_Base* parent = current->GetParent()) {
            SetCurrent(parent->GetHandle());
        }
        break;
    case kVisible:
        current->SetVisible(!current->GetVisible());
        break;
    case kInput:
        current->SetInputEnabled(!current->GetInputEnabled());
        break;
    case kBlend:
        // Only the mode bits change; the masking flags are carried over. Mode 5 wraps to 0.
        current->SetMaterial((material & ~Material::ModeMask) | (((material & Material::ModeMask) + 1) % 6));
        break;
    // Cycles Not Masked, Masked In, Masked Out and back. Both bits are cleared from the rest
    // first, so the result never has more than one of them set.
    case kMasking: {
        const uint32_t rest = material & ~(Material::MaskedIn | Material::MaskedOut);
        const uint32_t next = (material & Material::MaskedIn)    ? Material::MaskedOut
                              : (material & Material::MaskedOut) ? 0u
                                                                 : Material::MaskedIn;
        current->SetMaterial(rest | next);
        break;
    }
    case kMaskClear:
        current->SetMaterial(material ^ Material::MaskClear);
        break;
    case kLocate:
        m_Locate = !m_Locate;
        break;
    case kPreviousPage:
        m_PageIndex = m_PageIndex > 0 ? m_PageIndex - 1 : 0;
        break;
    case kNextPage:
        ++m_PageIndex;
        break;
    case kTweak:
        // One button both starts and ends a tweak. The snapshot must be taken before any key
        // changes the instance, and covers position, scale, rotation and text box only;
        // visibility, input and material changes made meanwhile are not recorded.
        if (!m_Tweaking) {
            m_Tweak = Record(*current);
            m_Tweaking = true;
        } else {
            FinishTweak();
            m_Tweaking = false;
        }
        break;
    case kMoveStep:
        m_MovementStep = NextStep(m_MovementStep, {1.0f, 10.0f, 0.1f});
        break;
    case kSnap:
        // Rounds towards negative infinity, so 10.7 becomes 10 and -0.2 becomes -1.
        current->SetPosition(std::floor(current->GetX()), std::floor(current->GetY()));
        break;
    case kScaleStep:
        m_ScaleStep = NextStep(m_ScaleStep, {1.0f, 10.0f, 0.001f, 0.01f, 0.1f});
        break;
    case kResetScale:
        current->SetScale(1.0f, 1.0f);
        break;
    case kRotationStep:
        m_RotationStep = NextStep(m_RotationStep, {1.0f, 10.0f, 0.001f, 0.01f, 0.1f});
        break;
    case kResetRotation:
        current->SetRotation(0.0f);
        break;
    case kSizeStep:
        m_SizeStep = m_SizeStep == 1 ? 10 : 1;
        break;
    case kNextBookmark: {
        const UserInterface* ui = UserInterface::Get();
        const std::vector<WeakHandle>* bookmarks = ui ? &ui->GetBookmarks() : nullptr;
        const int count = bookmarks ? static_cast<int>(bookmarks->size()) : 0;
        // Searches onwards from the last bookmark used, skipping expired ones. The index starts at
        // -1, so the first press tries bookmark 0; with three bookmarks, 2 is followed by 0. The
        // last step comes back to the starting bookmark, and an empty list never reaches the
        // modulo.
        for (int step = 1; step <= count; ++step) {
            const int index = (m_BookmarkIndex + step) % count;
            if ((*bookmarks)[static_cast<size_t>(index)].IsValid()) {
                m_BookmarkIndex = index;
                SetCurrent((*bookmarks)[static_cast<size_t>(index)]);
                break;
            }
        }
        break;
    }
    // Handles kDim, and also any id without a case of its own, so a new Command needs its case or
    // it will toggle the background.
    default:
        m_DimBackground = !m_DimBackground;
        break;
    }
}

// Returns true only when the key changed the instance. Outside tweak mode, and for keys other than
// the arrows, it returns false and leaves everything as it was.
bool CConsoleOverlayInstanceTree::OnKeyDown(const WeakHandle&, uint16_t key)
{
    Instance_Base* current = GetCurrent();
    if (!m_Tweaking || !current || (key != kLeft && key != kUpKey && key != kRight && key != kDown)) {
        return false;
    }
    const Platform::WindowSystem& windowing = Platform::Windowing();
    const bool shift = windowing.IsKeyDown(Platform::Key::Shift);
    const bool ctrl = windowing.IsKeyDown(Platform::Key::Control);
    // Left and up decrease a value, right and down increase it, in every mode below.
    const float sign = (key == kLeft || key == kUpKey) ? -1.0f : 1.0f;
    const bool horizontal = key == kLeft || key == kRight;
    // The combination has to be tested before Ctrl and Shift alone, or resizing would be taken for
    // rotation.
    if (ctrl && shift) {
        auto* text = dynamic_cast<Instance_Text*>(current);
        if (!text) {
            return false;
        }
        const int change = static_cast<int>(sign) * m_SizeStep;
        // The sum is made in signed arithmetic and held at 0 before the cast: width 5 less a step
        // of 10 gives 0, where unsigned arithmetic would wrap to a huge size.
        const auto width = static_cast<uint32_t>(std::max(0, static_cast<int>(text->GetBoxWidth()) + (horizontal ? change : 0)));
        const auto height = static_cast<uint32_t>(std::max(0, static_cast<int>(text->GetBoxHeight()) + (horizontal ? 0 : change)));
        text->SetBoxSize(width, height);
    } else if (ctrl) {
        if (!horizontal) {
            return false;
        }
        // The step is in degrees and the rotation in radians: a step of 10 adds about 0.1745. Only
        // left and right rotate.
        current->SetRotation(current->GetRotation() + sign * m_RotationStep * kPi / 180.0f);
    } else if (shift) {
        if (horizontal) {
            current->SetScale(current->GetScaleX() + sign * m_ScaleStep, current->GetScaleY());
        } else {
            current->SetScale(current->GetScaleX(), current->GetScaleY() + sign * m_ScaleStep);
        }
    } else if (horizontal) {
        current->SetPosition(current->GetX() + sign * m_MovementStep, current->GetY());
    } else {
        current->SetPosition(current->GetX(), current->GetY() + sign * m_MovementStep);
    }
    // Shared by all the branches that changed something; the refused combinations return before
    // it.
    current->InvalidateTransform(true);
    return true;
}

CConsoleOverlayInstanceTree::TweakRecord CConsoleOverlayInstanceTree::Record(Instance_Base& instance)
{
    TweakRecord record;
    record.instance = instance.GetHandle();
    record.x = instance.GetX();
    record.y = instance.GetY();
    record.scaleX = instance.GetScaleX();
    record.scaleY = instance.GetScaleY();
    record.rotation = instance.GetRotation();
    // Other instances keep a box of 0 by 0 in both snapshots, so FinishTweak never sees them as
    // resized.
    if (const auto* text = dynamic_cast<const Instance_Text*>(&instance)) {
        record.boxWidth = text->GetBoxWidth();
        record.boxHeight = text->GetBoxHeight();
    }
    return record;
}

void CConsoleOverlayInstanceTree::FinishTweak()
{
    // Uses the handle from the snapshot rather than the current selection, which may have fallen
    // back to the root. If the instance has gone, there is nothing to compare and the snapshot is
    // dropped.
    Instance_Base* instance = m_Tweak.instance.GetAs<Instance_Base>();
    if (!instance) {
        m_Tweak = TweakRecord();
        return;
    }
    const TweakRecord now = Record(*instance);
    const TweakRecord& then = m_Tweak;
    // Exact comparison is enough, since both records copy the stored values: a property left alone
    // compares equal.
    const bool moved = now.x != then.x || now.y != then.y;
    const bool scaled = now.scaleX != then.scaleX || now.scaleY != then.scaleY;
    const bool rotated = now.rotation != then.rotation;
    const bool resized = now.boxWidth != then.boxWidth || now.boxHeight != then.boxHeight;
    if (moved || scaled || rotated || resized) {
        // Created on the first real change, so GetTweakDocument returns null until then. Later
        // tweaks are appended to the same root.
        if (!m_TweakDocument) {
            m_TweakDocument = std::make_unique<XmlNode>();
            m_TweakDocument->SetName(String(u"root"));
        }
        XmlNode* tweak = AddChild(*m_TweakDocument, u"tweak");
        tweak->SetAttribute(String(u"instance"), instance->GetFullName());
        tweak->SetAttribute(String(u"sourcedefinition"), instance->GetSourceName());
        auto number = [](float value) { return Format(u"%f", double(value)); };
        if (moved) {
            AddChange(*tweak, u"position", u"x", u"y", number(then.x), number(then.y), number(now.x), number(now.y));
        }
        if (scaled) {
            AddChange(*tweak, u"scale", u"x", u"y", number(then.scaleX), number(then.scaleY), number(now.scaleX),
                      number(now.scaleY));
        }
        if (rotated) {
            // The same angle is written in both units: a rotation of about 0.1745 radians appears
            // beside about 10 degrees.
            const auto degrees = [](float radians) { return Format(u"%f", double(radians) * 180.0 / double(kPi)); };
            AddChange(*tweak, u"rotation", u"cwradians", u"cwdegrees", number(then.rotation), degrees(then.rotation),
                      number(now.rotation), degrees(now.rotation));
        }
        if (resized) {
            AddChange(*tweak, u"size", u"cx", u"cy", Format(u"%d", int(then.boxWidth)), Format(u"%d", int(then.boxHeight)),
                      Format(u"%d", int(now.boxWidth)), Format(u"%d", int(now.boxHeight)));
        }
        if (SaveStore* store = SaveStore::Get()) {
            // Writes the whole document, with all earlier tweaks, each time. Without a store the
            // entry stays in memory and goes out with the next save that finds one.
            store->SaveXml(*m_TweakDocument, String(u"tweaks.xml"), SaveFolder::SavedGames, false);
        }
    }
    // Cleared last, because the reference named then points at this member throughout the
    // comparison.
    m_Tweak = TweakRecord();
}

} // namespace KavellEngine
