#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Distortion_Mesh.h"
#include "engine/scene/Screen.h"

namespace KavellEngine {
class Instance_Image;
class Instance_Movie;
}

namespace Petalwick {

// The photo album "Album Open_p1": a book whose spreads are the frames of its hidden movie
// "Frames" (inside "pages"). Each spread is drawn layer by layer into a bitmap and shown by one of
// two render targets; a turn curls the old spread away in the back while the new one unrolls in
// front, both by moving the points of their images' meshes. The album turns by itself every 1000
// steps until the last spread or until the player turns a page by clicking.
class PhotoAlbum : public KavellEngine::Screen {
    KAVELL_DECLARE_INSTANCE_CLASS(PhotoAlbum)

    static constexpr char16_t kScreenName[] = u"Album Open_p1";
    // Steps of one turn, and between two turns the album makes by itself.
    static constexpr int32_t kTurnSteps = 200;
    static constexpr int32_t kAutoTurnSteps = 1000;
    // The preview of a bought item is placed once; this marks it as not placed yet.
    static constexpr float kNoPreviewPosition = -1000.0f;

    // Places the columns of a spread's mesh from the progress of a turn (0 to kTurnSteps).
    // Backward turns take the columns from the other side and mirror their offsets.
    class CurlHandler : public KavellEngine::Distortion_Mesh::IDistortionHandle {
    public:
        // Progress 0, in the given direction.
        void Start(bool backward);
        // Clamped to 0 .. kTurnSteps, so the curl stays a curl whatever it is told.
        void SetProgress(int32_t progress);
        int32_t GetProgress() const { return m_Progress; }
        bool IsBackward() const { return m_Backward; }
        void UpdateMesh(KavellEngine::Distortion_Mesh& grid) override;

    protected:
        ~CurlHandler() = default;

        // The fold line p (1 down to 0.5 over a turn), the curl's radius r and a quarter of its
        // circumference h.
        struct Shape {
            double p;
            double r;
            double h;
        };
        struct Offset {
            double dx;
            double dy;
        };
        // The offset of the column at u (0 at the spine side of the turn, 1 at its outer edge),
        // for a turn to the right; the caller mirrors it for a backward turn.
        virtual Offset ColumnOffset(const Shape& shape, double u) const = 0;

    private:
        int32_t m_Progress = 0;
        bool m_Backward = false;
    };

    // The leaving spread: flat up to the fold, wrapped on the curl beyond it, and upright, seen
    // edge-on, past a quarter turn.
    class MyHandler final : public CurlHandler {
    protected:
        Offset ColumnOffset(const Shape& shape, double u) const override;
    };

    // The arriving spread: gathered at the outer edge at first, then unrolling over the old one.
    class MyHandler2 final : public CurlHandler {
    protected:
        Offset ColumnOffset(const Shape& shape, double u) const override;
    };

    void Init(const KavellEngine::String& name) override;

    // Turns one spread forward or backward; false, with nothing changed, past the last spread or
    // before the first.
    bool TurnPage(bool forward);
    // Draws the current spread into the current target.
    void RenderPages();
    // Sets the layers of the spread before it is drawn.
    virtual void PreparePage();

    // IInstanceEventHandler
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnFrameChanged(const KavellEngine::WeakHandle& handle) override;
    void OnMouseUp(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnUpdate(const KavellEngine::WeakHandle& handle) override;

    bool IsSetUp() const { return m_SetUp; }
    // Below kTurnSteps while a turn is under way.
    int32_t GetTurnStep() const { return m_TurnStep; }
    int32_t GetAutoTurnCountdown() const { return m_AutoTurnCountdown; }
    const MyHandler& GetLeavingHandler() const { return m_MyHandler; }
    const MyHandler2& GetArrivingHandler() const { return m_MyHandler2; }
    KavellEngine::Instance_Movie* GetCurrentTarget() const;
    KavellEngine::Instance_Movie* GetOtherTarget() const;
    KavellEngine::Instance_Movie* GetFrames() const;
    // The composed spread, rows of the width of "pages".
    const std::vector<uint32_t>& GetSpreadPixels() const { return m_Spread; }
    uint32_t GetPagesWidth() const { return m_Width; }
    uint32_t GetPagesHeight() const { return m_Height; }

private:
    bool SetUp();
    // The size of "pages", refused (false) when it is 0 or more than a texture can hold.
    bool MeasurePages();
    // Draws one layer and lays it over the spread.
    bool BlendLayer(KavellEngine::Instance_Base& layer);
    void StartMusic();
    // The album cannot show its spreads: it says why and closes as its close button does, so
    // that whoever listens to that button goes on as after any close.
    void Fail(const char16_t* why);

    MyHandler m_MyHandler;
    MyHandler2 m_MyHandler2;
    KavellEngine::WeakHandle m_CurrentTarget;
    KavellEngine::WeakHandle m_OtherTarget;
    KavellEngine::WeakHandle m_Pages;
    KavellEngine::WeakHandle m_Frames;
    std::vector<uint32_t> m_Spread;
    std::vector<uint32_t> m_Scratch;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    int32_t m_TurnStep = 0;
    int32_t m_AutoTurnCountdown = 0;
    float m_PreviewX = kNoPreviewPosition;
    float m_PreviewY = kNoPreviewPosition;
    bool m_MusicStarted = false;
    bool m_SetUp = false;
    bool m_Failed = false;
};

// The image that shows a render target: the target movie's first child, when it is an image.
KavellEngine::Instance_Image* GetTargetImage(const KavellEngine::Instance_Movie* target);

} // namespace Petalwick
