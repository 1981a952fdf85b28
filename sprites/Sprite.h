#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/classes/Event.h"
#include "platform/classes/Exceptions.h"
#include "platform/graphics/Color.h"
#include "sprites/FrameList.h"
#include "sprites/Name.h"
#include "sprites/PixelHitTest.h"
#include "sprites/PlotMode.h"
#include "sprites/SequenceList.h"
#include "sprites/VSprite.h"

class TBitmap;
class TCanvas;
class TSpriteBox;
class TTimer;

KV_DECLARE_EXCEPTION(ESprite, Exception, "Sprite error")

enum class THitTest : std::uint8_t { htNone, htRect, htPixel };

class TSprite;

// Handlers may change the arguments passed by reference.
using TOnMoveEvent = TEvent<void(TObject* sender, int& x, int& y)>;
using TOnMove3DEvent = TEvent<void(TObject* sender, int& x, int& y, int& z)>;
using TOnFinishSequence = TEvent<void(TObject* sender, int& repeatCount)>;
using TOnHitEvent = TEvent<void(TObject* sender, TSprite* hitWhom)>;

// A sprite: one frame of its frame list shown at (X, Y) and depth Z, mirrored
// or not, in a sprite box or, without one, straight on the form that owns it.
// Every change of place, depth, frame or visibility goes through Place, which
// repaints exactly what changed: one rectangle when the old and new pictures
// overlap, so the sprite moves without flicker or traces.
class TSprite : public TVSprite {
public:
    KV_CLASS_NAME(TSprite)
    KV_PUBLISHED

    // The version of the sprite kit, which a form always stores as About.
    static constexpr const char* Version = "1.1d";

    explicit TSprite(TComponent* owner);
    // A sprite of Source's owner that shares Source's frame and sequence
    // lists and copies its place, box, settings and handlers; it starts
    // invisible. It must not outlive Source, which frees the lists.
    static TSprite* CreateClone(TSprite& source);
    ~TSprite() override;

    // The central operation: runs the move events, stores the new state and
    // repaints what changed, then runs the hit test when visible. Nothing at
    // all while designing.
    void Place(int x, int y, int z, int frameIndex, bool visible);
    // Place at (X, Y) with everything else as it is, also when (X, Y) is the
    // current position.
    void MoveTo(int x, int y);
    // CurrentFrame := Name (an empty name keeps the frame), then visible.
    void Show(const std::string& name);
    // Place as it is, when visible.
    void Redraw();

    void SetVisible(bool value) override;
    void SetX(int value) override;
    void SetY(int value) override;
    void SetZ(int value) override;
    // -1 without a current frame.
    int GetWidth() const override;
    int GetHeight() const override;
    void Plot(TCanvas& canvas, int x, int y, const TRect& area) override;
    // The current frame, mirrored as MirrorX and MirrorY say, transparent
    // when Plotmode holds PlotTransparent; nothing without a frame.
    void PlotScaled(TCanvas& canvas, int x, int y, const TRect& area, double scale) override;

    // The hit test, run by Place when the sprite is visible afterwards: with
    // an OnHit handler and a box, OnHit fires once for every other visible
    // sprite of the box that this one meets, farthest first. Every member of
    // the box must be a TSprite (EInvalidCast).
    virtual void CheckHits();
    // The frame list's mask strip while there is a current frame, else null;
    // the current frame's cell locates the sprite's mask in it.
    TBitmap* CurrentMask() const;
    // The pixel test's work bitmap keeper, null until the first pixel test.
    const TPixelHitTest* PixelHitTester() const { return pixelHitTest_.get(); }

    // Makes the named sequence current and rewinds; an empty name makes none
    // current. ESprite, changing nothing, when there is no such sequence.
    void SelectSequence(const std::string& name);
    // The current sequence's name, or the empty name.
    TName CurrentSequenceName() const;
    // Starts playing the named sequence from its first step, RepeatCount
    // passes (-1: endlessly). The first step's frame is shown at once, where
    // the sprite is and as visible as it is, and stays for that step's time
    // until the first tick. ESprite, starting nothing, for a name no sequence
    // has, a sequence without steps or a count neither positive nor -1.
    void PlaySequence(const std::string& name, int repeatCount);

    // The published About reads the kit's version; what a form writes into it
    // is the version of the data being loaded, kept here for the sequence
    // reader, which must know it before SequenceList's data is read.
    std::string About() const { return Version; }
    void SetAbout(const std::string& value) { about_ = value; }
    const std::string& AboutField() const { return about_; }

    TColor Transparent() const;
    // Rebuilds the masks of all frames; does not repaint.
    void SetTransparent(TColor color);

    TSpriteBox* SpriteBox() const { return spriteBox_; }
    // Leaves the old box and joins B in its depth place; no repaint.
    void SetSpriteBox(TSpriteBox* box);

    THitTest HitTest() const { return hitTest_; }
    void SetHitTest(THitTest v) { hitTest_ = v; }
    TPlotMode Plotmode() const { return plotmode_; }
    void SetPlotmode(TPlotMode v) { plotmode_ = v; }

    TFrameList* FrameList() const { return frameList_; }
    TSequenceList* SequenceList() const { return sequenceList_; }
    // Copy Source into the sprite's own list object.
    void SetFrameList(const TFrameList& source);
    void SetSequenceList(const TSequenceList& source);

    // The current frame's name, empty without one.
    TName CurrentFrame() const;
    // Selects a frame by name (cut to 80, case matters). An empty name selects
    // none while designing and does nothing at run time; "None" does nothing.
    // ESprite "Frame not found: <name>" for a name no frame has.
    void SetCurrentFrame(const TName& name);
    // The same as text, for the form's property.
    std::string CurrentFrameText() const { return CurrentFrame().Text(); }
    void SetCurrentFrameText(const std::string& name) { SetCurrentFrame(TName(name)); }
    int FrameIndex() const { return frameIndex_; }
    // While designing: checks the range and only stores. At run time: -1 is
    // ignored, anything else is placed.
    void SetFrameIndex(int index);

    bool MirrorX() const { return mirrorX_; }
    bool MirrorY() const { return mirrorY_; }
    void SetMirrorX(bool v);
    void SetMirrorY(bool v);

    TSequence* CurrentSequence() const { return currentSequence_; }
    TTimer* AnimationTimer() const { return animationTimer_; }
    int RepeatCount() const { return repeatCount_; }
    void SetRepeatCount(int v) { repeatCount_ = v; }
    int SequencePos() const { return sequencePos_; }
    bool SharesLists() const { return sharesLists_; }
    TBitmap* SaveUnder() const { return saveUnder_.get(); }

    TOnMoveEvent OnMove;
    TOnMove3DEvent OnMove3D;
    TOnFinishSequence OnFinishSequence;
    TOnHitEvent OnHit;

private:
    struct TCloneTag {};
    TSprite(TCloneTag, TSprite& source);

    void StoreZ(int z);
    TCanvas& DrawingCanvas();
    void PrepareSaveUnder();
    void RepaintApart(TCanvas& canvas, TFrame* oldFrame, const TRect& oldRect, int oldZ, TFrame* newFrame,
                      const TRect& newRect);
    void RepaintTogether(TCanvas& canvas, TFrame* oldFrame, const TRect& oldRect, TFrame* newFrame,
                         const TRect& newRect, const TRect& both);
    void ShowChanged(const TRect& rect);
    TFrame* CurrentFrameObject() const;
    void AnimationTick(TObject* sender);
    bool HasSteps() const;
    bool PixelsMeet(TSprite& other, const TRect& overlap);

    std::string about_ = Version;
    TFrameList* frameList_ = nullptr;
    TSequenceList* sequenceList_ = nullptr;
    TSequence* currentSequence_ = nullptr;
    TPlotMode plotmode_{BufferBackground, PlotTransparent};
    int frameIndex_ = -1;
    TTimer* animationTimer_ = nullptr;
    int repeatCount_ = 0;
    int sequencePos_ = 0;
    bool sharesLists_ = false;
    TSpriteBox* spriteBox_ = nullptr;
    THitTest hitTest_ = THitTest::htNone;
    bool mirrorY_ = false;
    bool mirrorX_ = false;
    std::unique_ptr<TBitmap> saveUnder_;
    std::unique_ptr<TPixelHitTest> pixelHitTest_;
};
