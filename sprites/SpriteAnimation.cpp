// Sequence playback of TSprite: the animation timer steps through the current
// sequence, and every step goes through Place.

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/ui/Timer.h"
#include "sprites/Sequence.h"
#include "sprites/SequenceList.h"
#include "sprites/Sprite.h"

namespace {
// Seconds to milliseconds, to the nearest with halves to the even neighbour.
// Stored times are not checked when read: a negative one gives 0, which
// leaves the timer silent, and one beyond the timer's range its longest
// interval.
std::uint32_t IntervalOf(double seconds)
{
    const double ms = std::nearbyint(seconds * 1000.0);
    if (!(ms > 0))
        return 0;
    if (ms >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(ms);
}
} // namespace

void TSprite::SelectSequence(const std::string& name)
{
    const TName wanted(name);
    TSequence* sequence = wanted.Length() == 0 ? nullptr : sequenceList_->SequenceByName(wanted);
    currentSequence_ = sequence;
    sequencePos_ = 0;
}

TName TSprite::CurrentSequenceName() const
{
    return currentSequence_ ? currentSequence_->Name() : TName();
}

bool TSprite::HasSteps() const
{
    return currentSequence_ && currentSequence_->Count() > 0;
}

// The first step's frame is shown at once, in the sprite's place and with its
// visibility as they are, and stays for that step's time: the same as the
// moment after a pass ends, so the first pass looks like every other one.
void TSprite::PlaySequence(const std::string& name, int repeatCount)
{
    if (repeatCount < -1 || repeatCount == 0)
        throw ESprite("PlaySequence: RepeatCount should be positive or -1");
    const TName wanted(name);
    const TSequence* sequence = wanted.Length() == 0 ? nullptr : sequenceList_->SequenceByName(wanted);
    if (!sequence || sequence->Count() == 0)
        throw ESprite("PlaySequence: no steps to play");

    animationTimer_->SetEnabled(false);
    SelectSequence(name);
    repeatCount_ = repeatCount;
    int frameIndex = -1;
    int dx = 0;
    int dy = 0;
    int dz = 0;
    double time = 0;
    currentSequence_->GetStep(0, frameIndex, dx, dy, dz, time);
    Place(GetX(), GetY(), GetZ(), frameIndex, visible_);
    animationTimer_->SetInterval(IntervalOf(time));
    animationTimer_->SetEnabled(true);
}

// The step that ends moves the sprite by its own displacement and shows the
// next step's frame for that step's time, in one Place.
void TSprite::AnimationTick(TObject*)
{
    // Playing needs a sequence with steps; a timer enabled without one (or a
    // handler that took the sequence away) stops instead of stepping through
    // nothing.
    if (!HasSteps()) {
        animationTimer_->SetEnabled(false);
        return;
    }
    int frameIndex = -1;
    int dx = 0;
    int dy = 0;
    int dz = 0;
    double time = 0;
    if (animationTimer_->Enabled())
        currentSequence_->GetStep(sequencePos_, frameIndex, dx, dy, dz, time);

    ++sequencePos_;
    if (sequencePos_ == currentSequence_->Count()) {
        sequencePos_ = 0;
        if (repeatCount_ != -1)
            --repeatCount_;
        // The handler may set RepeatCount: 0 stops now, -1 plays on for ever.
        if (OnFinishSequence)
            OnFinishSequence(this, repeatCount_);
        if (repeatCount_ == 0)
            animationTimer_->SetEnabled(false);
    }

    if (!animationTimer_->Enabled())
        return;
    if (!HasSteps()) {
        animationTimer_->SetEnabled(false);
        return;
    }
    int nextDx = 0;
    int nextDy = 0;
    int nextDz = 0;
    currentSequence_->GetStep(sequencePos_, frameIndex, nextDx, nextDy, nextDz, time);
    Place(GetX() + dx, GetY() + dy, GetZ() + dz, frameIndex, visible_);
    animationTimer_->SetInterval(IntervalOf(time));
}
