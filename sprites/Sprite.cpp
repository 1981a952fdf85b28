/*
 * Implements the sprite: its published properties, its lifetime with owned or shared lists, and
 * its drawing path. Every setter of place, depth, frame or visibility ends in Place. Place gets a
 * canvas from DrawingCanvas, stores the new state, then repaints the old and new rectangles either
 * apart or as their union. Without a box, saveUnder_ holds the form's pixels under the last drawn
 * picture; each repaint puts them back, then saves what lies under the new place.
 */
#include "sprites/Sprite.h"

#include "platform/classes/PropertyList.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gdi.h"
#include "platform/ui/ColorIdents.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "sprites/Frame.h"
#include "sprites/FrameList.h"
#include "sprites/SequenceList.h"
#include "sprites/SpriteBox.h"

namespace {
const TIdentMap& HitTestIdents()
{
    static const TIdentMap idents{{"htNone", 0}, {"htRect", 1}, {"htPixel", 2}};
    return idents;
}

const TIdentMap& PlotIdents()
{
    static const TIdentMap idents{{"BufferBackground", BufferBackground}, {"PlotTransparent", PlotTransparent}};
    return idents;
}

// Both flags, the same as a new sprite's plot mode.
constexpr std::int64_t DefaultPlotmode = TPlotMode{BufferBackground, PlotTransparent}.Byte();

// The unprojected rectangle a frame covers with its top left at (X, Y).
TRect FrameRect(const TFrame& frame, int x, int y)
{
    return Bounds(x, y, frame.FrameWidth(), frame.FrameHeight());
}
} // namespace

const TPropertyList& TSprite::PublishedList()
{
    static const TPropertyList list(TVSprite::PublishedList(), {
        TPropInfo::String<TSprite>("About", &TSprite::About, &TSprite::SetAbout),
        TPropInfo::Color<TSprite>("Transparent", ColorIdents(), &TSprite::Transparent, &TSprite::SetTransparent),
        TPropInfo::Reference<TSprite>("SpriteBox", &TSprite::SpriteBox, &TSprite::SetSpriteBox),
        TPropInfo::Enumeration<TSprite>("HitTest", HitTestIdents(), &TSprite::HitTest, &TSprite::SetHitTest),
        TPropInfo::Ordinal<TSprite>(
            "Plotmode", TPropKind::Set, [](const TSprite& s) -> std::int64_t { return s.Plotmode().Byte(); },
            [](TSprite& s, std::int64_t v) { s.SetPlotmode(TPlotMode::FromByte(static_cast<std::uint8_t>(v))); },
            &PlotIdents())
            .WithDefault(DefaultPlotmode),
        TPropInfo::Object<TSprite>("FrameList", [](TSprite& s) -> TPersistent* { return s.FrameList(); }),
        TPropInfo::Object<TSprite>("SequenceList", [](TSprite& s) -> TPersistent* { return s.SequenceList(); }),
        TPropInfo::String<TSprite>("CurrentFrame", &TSprite::CurrentFrameText, &TSprite::SetCurrentFrameText),
        TPropInfo::Integer<TSprite>("FrameIndex", &TSprite::FrameIndex, &TSprite::SetFrameIndex),
        TPropInfo::Boolean<TSprite>("MirrorX", &TSprite::MirrorX, &TSprite::SetMirrorX),
        TPropInfo::Boolean<TSprite>("MirrorY", &TSprite::MirrorY, &TSprite::SetMirrorY),
        TPropInfo::Event<TSprite>("OnMove", &TSprite::OnMove),
        TPropInfo::Event<TSprite>("OnMove3D", &TSprite::OnMove3D),
        TPropInfo::Event<TSprite>("OnFinishSequence", &TSprite::OnFinishSequence),
        TPropInfo::Event<TSprite>("OnHit", &TSprite::OnHit),
    });
    return list;
}

TSprite::TSprite(TComponent* owner) : TVSprite(owner)
{
    frameList_ = new TFrameList(clBlack);
    sequenceList_ = new TSequenceList(this);
    plotmode_ = TPlotMode{BufferBackground, PlotTransparent};
    TVSprite::SetX(0);
    TVSprite::SetY(0);
    TVSprite::SetZ(0);
    frameIndex_ = -1;
    SetVisible(false);
    animationTimer_ = new TTimer(this);
    currentSequence_ = nullptr;
    animationTimer_->SetEnabled(false);
    // The timer starts disabled; PlaySequence enables it, and each tick runs AnimationTick.
    animationTimer_->SetOnTimer(TNotifyEvent([this](TObject* sender) { AnimationTick(sender); }));
    sharesLists_ = false;
    about_ = Version;
}

// Delegating first builds a complete sprite with its own lists and timer. The two lists are freed
// at once and replaced by Source's, and sharesLists_ keeps the destructor from freeing them.
TSprite::TSprite(TCloneTag, TSprite& source) : TSprite(source.Owner())
{
    delete sequenceList_;
    delete frameList_;
    frameList_ = source.frameList_;
    sequenceList_ = source.sequenceList_;
    sharesLists_ = true;
    SetSpriteBox(source.spriteBox_);
    // X and Y are stored without Place, so nothing is drawn during setup; Z goes through StoreZ,
    // so the box reorders the clone by depth.
    TVSprite::SetX(source.GetX());
    TVSprite::SetY(source.GetY());
    StoreZ(source.GetZ());
    hitTest_ = source.hitTest_;
    // Picks the current sequence again by name; the position restarts at 0.
    SelectSequence(source.CurrentSequenceName().Text());
    repeatCount_ = source.repeatCount_;
    about_ = source.About();
    SetFrameIndex(source.frameIndex_);
    SetMirrorX(source.mirrorX_);
    SetMirrorY(source.mirrorY_);
    plotmode_ = source.plotmode_;
    SetTag(source.Tag());
    // The save-under bitmap is copied, not shared, because each sprite restores the background
    // under its own last picture.
    if (source.saveUnder_) {
        saveUnder_ = std::make_unique<TBitmap>();
        saveUnder_->Assign(*source.saveUnder_);
    }
    OnMove = source.OnMove;
    OnMove3D = source.OnMove3D;
    OnFinishSequence = source.OnFinishSequence;
    OnHit = source.OnHit;
}

TSprite* TSprite::CreateClone(TSprite& source)
{
    return new TSprite(TCloneTag{}, source);
}

TSprite::~TSprite()
{
    // Only a sprite that owns its lists frees them; a clone leaves them to Source.
    if (!sharesLists_) {
        delete frameList_;
        sequenceList_->Clear();
        delete sequenceList_;
    }
    if (spriteBox_)
        spriteBox_->RemoveSprite(this);
    delete animationTimer_;
    saveUnder_.reset();
}

void TSprite::StoreZ(int z)
{
    // An unchanged depth returns early; a changed one lets the box move the sprite to its place in
    // depth order.
    if (z == GetZ())
        return;
    TVSprite::SetZ(z);
    if (spriteBox_)
        spriteBox_->ReorderSprite(this);
}

// A sprite without a box draws on the form that owns it, which must be a form.
TCanvas& TSprite::DrawingCanvas()
{
    if (spriteBox_)
        return spriteBox_->Canvas();
    // This check runs in Place before any state changes, so a sprite whose owner is no form raises
    // EInvalidCast and stays as it was.
    auto* form = dynamic_cast<TForm*>(Owner());
    if (!form)
        throw EInvalidCast();
    PrepareSaveUnder();
    return form->Canvas();
}

// Sized once, to the largest frame of the list at that moment.
void TSprite::PrepareSaveUnder()
{
    if (!saveUnder_)
        saveUnder_ = std::make_unique<TBitmap>();
    // A width of 0 marks a bitmap not yet sized; frames added later do not enlarge it.
    if (saveUnder_->Width() == 0) {
        int width = 0;
        int height = 0;
        frameList_->GetMaxFrameSize(width, height);
        saveUnder_->SetWidth(width);
        saveUnder_->SetHeight(height);
    }
}

void TSprite::Place(int x, int y, int z, int frameIndex, bool visible)
{
    if (Designing())
        return;
    // The handlers get Place's own parameters by reference, so a handler that changes X, Y or Z
    // changes where the sprite is stored and drawn. OnMove3D sees any change OnMove made.
    if (OnMove)
        OnMove(this, x, y);
    if (OnMove3D)
        OnMove3D(this, x, y, z);
    TCanvas& canvas = DrawingCanvas();

    // Both frames are looked up before anything is stored, so an index that
    // names no frame raises the list's index error and leaves the sprite as
    // it was.
    TFrame* oldFrame = frameIndex_ != -1 && visible_ ? frameList_->GetFrame(frameIndex_) : nullptr;
    TFrame* newFrame = frameIndex != -1 && visible ? frameList_->GetFrame(frameIndex) : nullptr;

    const int oldX = GetX();
    const int oldY = GetY();
    const int oldZ = GetZ();
    // The old position and depth were kept above because the repaint needs both places; from here
    // on GetX, GetY and GetZ give the new state.
    visible_ = visible;
    TVSprite::SetX(x);
    TVSprite::SetY(y);
    StoreZ(z);
    frameIndex_ = frameIndex;

    const TRect newRect = newFrame ? FrameRect(*newFrame, GetX(), GetY()) : TRect{};
    // Without BufferBackground the old picture is never erased; the new frame is only drawn over
    // what is there.
    if (!plotmode_.Contains(BufferBackground)) {
        if (newFrame) {
            newFrame->Plot(canvas, GetX(), GetY(), plotmode_.Contains(PlotTransparent));
            ShowChanged(newRect);
        }
    } else {
        const TRect oldRect = oldFrame ? FrameRect(*oldFrame, oldX, oldY) : TRect{};
        bool together = false;
        TRect both{};
        // Example: an old frame 20 wide at X 10 and a new one 20 wide at X 25 give a union 35
        // wide, less than 40, so they share columns. At X 30 the union is 40 wide and they are
        // repainted apart.
        if (oldFrame && newFrame) {
            UnionRect(both, oldRect, newRect);
            // The widths and heights add up to more than the union exactly
            // when the two places share a pixel. Under pseudo-3D a depth
            // change projects each place with its own depth.
            together = oldFrame->FrameWidth() + newFrame->FrameWidth() > both.Width() &&
                       oldFrame->FrameHeight() + newFrame->FrameHeight() > both.Height() &&
                       !(spriteBox_ && spriteBox_->ThreeD().Enabled && z != oldZ);
        }
        if (together)
            RepaintTogether(canvas, oldFrame, oldRect, newFrame, newRect, both);
        else
            RepaintApart(canvas, oldFrame, oldRect, oldZ, newFrame, newRect);
    }

    if (visible_)
        CheckHits();
}

void TSprite::RepaintApart(TCanvas& canvas, TFrame* oldFrame, const TRect& oldRect, int oldZ, TFrame* newFrame,
                           const TRect& newRect)
{
    // The box repaints each rectangle at its own depth, so under pseudo-3D each is projected where
    // that depth puts it.
    if (spriteBox_) {
        if (oldFrame)
            spriteBox_->RepaintRect(oldRect, oldZ);
        if (newFrame)
            spriteBox_->RepaintRect(newRect, GetZ());
        return;
    }
    // The old place is restored from saveUnder_ before the background under the new place is saved
    // into it, since both use the bitmap's top left cell.
    TCanvas& saved = saveUnder_->Canvas();
    if (oldFrame) {
        canvas.SetCopyMode(SRCCOPY);
        canvas.CopyRect(oldRect, saved, Rect(0, 0, oldFrame->FrameWidth(), oldFrame->FrameHeight()));
        ShowChanged(oldRect);
    }
    if (newFrame) {
        saved.CopyRect(Rect(0, 0, newFrame->FrameWidth(), newFrame->FrameHeight()), canvas, newRect);
        newFrame->Plot(canvas, GetX(), GetY(), plotmode_.Contains(PlotTransparent));
        ShowChanged(newRect);
    }
}

// Without a box the union is composed in TempBitmap, which every frame keeps
// large enough for two overlapping places of itself, and shown in one piece.
void TSprite::RepaintTogether(TCanvas& canvas, TFrame* oldFrame, const TRect& oldRect, TFrame* newFrame,
                              const TRect& newRect, const TRect& both)
{
    if (spriteBox_) {
        // The union is repainted at the new depth; Place chooses this path under pseudo-3D only
        // when the depth did not change.
        spriteBox_->RepaintRect(both, GetZ());
        return;
    }
    TBitmap* temp = TempBitmap();
    if (!temp) {
        RepaintApart(canvas, oldFrame, oldRect, GetZ(), newFrame, newRect);
        return;
    }
    TCanvas& work = temp->Canvas();
    TCanvas& saved = saveUnder_->Canvas();
    const auto w = static_cast<std::int32_t>(both.Width());
    const auto h = static_cast<std::int32_t>(both.Height());
    const TRect workRect = Rect(0, 0, w, h);
    const TRect oldCell = Rect(0, 0, oldFrame->FrameWidth(), oldFrame->FrameHeight());
    const TRect newCell = Rect(0, 0, newFrame->FrameWidth(), newFrame->FrameHeight());

    work.SetCopyMode(SRCCOPY);
    work.CopyRect(workRect, canvas, both);
    // Offsets are relative to the union: with both.Left 10, oldRect.Left 10 and newRect.Left 25,
    // the old cell is restored at column 0 and the new one saved and drawn at column 15.
    work.CopyRect(Bounds(oldRect.Left - both.Left, oldRect.Top - both.Top, oldCell.Right, oldCell.Bottom), saved,
                  oldCell);
    saved.SetCopyMode(SRCCOPY);
    // The background under the new place is taken from work after the old picture was erased
    // there, so none of the old picture is saved as background.
    saved.CopyRect(newCell, work,
                   Bounds(newRect.Left - both.Left, newRect.Top - both.Top, newCell.Right, newCell.Bottom));
    newFrame->Plot(work, newRect.Left - both.Left, newRect.Top - both.Top, plotmode_.Contains(PlotTransparent));
    canvas.SetCopyMode(SRCCOPY);
    // One transfer of the whole union shows the erase and the draw together.
    canvas.CopyRect(both, work, workRect);
    ShowChanged(both);
}

// Drawing on a form outside its repaint must be reported for the backend to
// show it; a box reports its own transfers.
void TSprite::ShowChanged(const TRect& rect)
{
    if (spriteBox_)
        return;
    if (auto* form = dynamic_cast<TForm*>(Owner()))
        form->MarkChanged(rect);
}

void TSprite::MoveTo(int x, int y)
{
    Place(x, y, GetZ(), frameIndex_, visible_);
}

void TSprite::Show(const std::string& name)
{
    // At run time SetCurrentFrame already places the new frame with the old visibility; SetVisible
    // places again only when the visibility changes.
    SetCurrentFrame(TName(name));
    SetVisible(true);
}

void TSprite::Redraw()
{
    if (visible_)
        Place(GetX(), GetY(), GetZ(), frameIndex_, true);
}

void TSprite::SetVisible(bool value)
{
    // Unchanged values return early, so setting the current value neither repaints nor fires the
    // move events, unlike MoveTo.
    if (value == visible_)
        return;
    Place(GetX(), GetY(), GetZ(), frameIndex_, value);
}

void TSprite::SetX(int value)
{
    if (value == GetX())
        return;
    Place(value, GetY(), GetZ(), frameIndex_, visible_);
}

void TSprite::SetY(int value)
{
    if (value == GetY())
        return;
    Place(GetX(), value, GetZ(), frameIndex_, visible_);
}

void TSprite::SetZ(int value)
{
    if (value == GetZ())
        return;
    Place(GetX(), GetY(), value, frameIndex_, visible_);
}

TFrame* TSprite::CurrentFrameObject() const
{
    return frameIndex_ == -1 ? nullptr : frameList_->GetFrame(frameIndex_);
}

int TSprite::GetWidth() const
{
    const TFrame* frame = CurrentFrameObject();
    return frame ? frame->FrameWidth() : -1;
}

int TSprite::GetHeight() const
{
    const TFrame* frame = CurrentFrameObject();
    return frame ? frame->FrameHeight() : -1;
}

void TSprite::Plot(TCanvas& canvas, int x, int y, const TRect& area)
{
    PlotScaled(canvas, x, y, area, 1.0);
}

void TSprite::PlotScaled(TCanvas& canvas, int x, int y, const TRect& area, double scale)
{
    if (TFrame* frame = CurrentFrameObject())
        frame->PlotScaled(canvas, area.Left + x, area.Top + y, mirrorX_, mirrorY_,
                          plotmode_.Contains(PlotTransparent), scale);
}

TColor TSprite::Transparent() const
{
    return frameList_->TransparentColor();
}

void TSprite::SetTransparent(TColor color)
{
    frameList_->SetTransparentColor(color);
}

void TSprite::SetSpriteBox(TSpriteBox* box)
{
    // Leaving the old box first keeps the sprite out of its list. Setting the same box again
    // removes and re-adds the sprite, which lands it after every sprite of its depth.
    if (spriteBox_)
        spriteBox_->RemoveSprite(this);
    spriteBox_ = box;
    if (box)
        box->AddSprite(this);
}

void TSprite::SetFrameList(const TFrameList& source)
{
    // Copies into the existing list object; for a clone that object is Source's too, so both see
    // the new frames.
    frameList_->Assign(source);
}

void TSprite::SetSequenceList(const TSequenceList& source)
{
    sequenceList_->Assign(source);
}

TName TSprite::CurrentFrame() const
{
    const TFrame* frame = CurrentFrameObject();
    return frame ? frame->Name() : TName();
}

void TSprite::SetCurrentFrame(const TName& name)
{
    if (name.Length() == 0) {
        if (Designing())
            SetFrameIndex(-1);
        return;
    }
    // "None" is compared before the lookup, so a frame actually named None cannot be selected by
    // name.
    if (name == TName("None"))
        return;
    const int index = frameList_->IndexOf(name);
    if (index == -1)
        throw ESprite("Frame not found: " + name.Text());
    SetFrameIndex(index);
}

void TSprite::SetFrameIndex(int index)
{
    if (Designing()) {
        // Example: with three frames the allowed range is -1 to 2; an empty list allows only -1.
        const int last = frameList_->Count() - 1;
        if (index < -1 || index > last)
            throw ESprite("Frameindex should be between -1 and " + std::to_string(last));
        frameIndex_ = index;
        return;
    }
    if (index == -1)
        return;
    // An index past the list raises the list's error inside Place before anything is stored.
    Place(GetX(), GetY(), GetZ(), index, visible_);
}

void TSprite::SetMirrorX(bool v)
{
    if (v == mirrorX_)
        return;
    mirrorX_ = v;
    Redraw();
}

void TSprite::SetMirrorY(bool v)
{
    if (v == mirrorY_)
        return;
    mirrorY_ = v;
    Redraw();
}
