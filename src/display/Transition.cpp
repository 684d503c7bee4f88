/*
 * Turns an effect name and a direction into a Transition that can be played, for the window or for
 * the preview box. Both ways fill a stage on the heap with the pictures, sizes and pause unit,
 * then look the name up in one table and let the maker found there build the plan over that stage.
 * The maker has to come last, as it may read the stage or draw with it straight away. An unknown
 * name leaves the plan empty, so no frame is drawn.
 */
#include "display/Transition.h"

#include "display/TransitionFamilies.h"

#include <array>

namespace canterel {

namespace {

using PlanMaker = TransitionPlan (*)(TransitionStage&);

// plan is called once per transition and returns the function that draws the frames.
struct Effect {
    const char* name;
    PlanMaker plan;
};

namespace t = transitions;

// The name list and the lookup both walk this table, so a new effect needs just a row here; the
// array's size follows from the rows.
const std::array Effects{
    Effect{"Slide Bar", &t::SlideBar},
    Effect{"Slide Barn Door", &t::SlideBarnDoor},
    Effect{"Slide Cross", &t::SlideCross},
    Effect{"Slide Side", &t::SlideSide},
    Effect{"Slide Diagonal", &t::SlideDiagonal},
    Effect{"Wipe Side", &t::WipeSide},
    Effect{"Wipe Bar", &t::WipeBar},
    Effect{"Wipe Barn Door", &t::WipeBarnDoor},
    Effect{"Wipe Cross", &t::WipeCross},
    Effect{"Wipe Box", &t::WipeBox},
    Effect{"Wipe Diagonal", &t::WipeDiagonal},
    Effect{"Wipe Blinds", &t::WipeBlinds},
    Effect{"Wipe Strips", &t::WipeStrips},
    Effect{"Push Side", &t::PushSide},
    Effect{"Push Bar", &t::PushBar},
    Effect{"Push Strips", &t::PushStrips},
    Effect{"Stretch Side", &t::StretchSide},
    Effect{"Stretch Diagonal", &t::StretchDiagonal},
    Effect{"Stretch Zoom", &t::StretchZoom},
    Effect{"Stretch Box", &t::StretchBox},
    Effect{"Stretch Barn Door", &t::StretchBarnDoor},
    Effect{"Custom Checkboard", &t::CustomCheckboard},
    Effect{"Poker", &t::Poker},
};

const Effect* FindEffect(const QString& name) {
    for (const Effect& effect : Effects)
        if (name == QLatin1String(effect.name)) return &effect;
    return nullptr;
}

// The top-left 112 x 80 pixels of a picture, unscaled; black where the picture is smaller.
Surface PreviewPicture(const QImage& picture) {
    // QImage::copy pads a smaller picture to the size asked for, so the result measures 112 x 80
    // either way; a null picture leaves the fresh surface in place.
    Surface surface(PreviewWidth, PreviewHeight);
    if (!picture.isNull()) surface = Surface(picture.copy(0, 0, PreviewWidth, PreviewHeight));
    return surface;
}

// The sizes pass through 16-bit whole numbers.
QSize AreaOf(const BlitRect& drawRect) {
    // A width of 40000 wraps to -25536, which TransitionMoves then turns down as empty.
    return {static_cast<qint16>(drawRect.right - drawRect.left),
            static_cast<qint16>(drawRect.bottom - drawRect.top)};
}

} // namespace

const QStringList& TransitionNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const Effect& effect : Effects)
            list << QLatin1String(effect.name);
        return list;
    }();
    return names;
}

bool TransitionMoves(const BlitRect& drawRect, int speed) {
    const QSize area = AreaOf(drawRect);
    // The sides are tested before the step because two negative ones would multiply to a positive
    // step. For scale, 1400 x 1000 at speed 5 gives 14 x 10 / 70 x 5 = 10.
    return area.width() > 0 && area.height() > 0 &&
           ComputeSteps(area.width(), area.height(), speed).Step > 0;
}

std::optional<Transition> PrepareTransition(const BlitRect& drawRect, const Surface& nextPicture,
                                            Surface& background, const QString& effect,
                                            const QString& detail, int speed,
                                            TransitionScratch scratch) {
    // An empty area or a step that never moves would never end.
    if (!TransitionMoves(drawRect, speed) || nextPicture.isNull()) return std::nullopt;
    const int W = AreaOf(drawRect).width(), H = AreaOf(drawRect).height();
    const TransitionSteps steps = ComputeSteps(W, H, speed);
    auto stage = std::make_unique<TransitionStage>();
    // The new picture is only read: one of the area's size is shared, not copied.
    if (nextPicture.width() == W && nextPicture.height() == H) {
        stage->To = nextPicture;
    } else {
        stage->To = Surface(W, H);
        BltWhole(stage->To, nextPicture);
    }
    // Black where nothing is drawn yet, as a new surface would be.
    stage->Work = std::move(scratch.Work);
    stage->Work.reset(W, H);
    stage->From = std::move(scratch.From);
    // The blit is part of the test: a scratch of the right size is filled here and the block
    // skipped. If the size differs or the blit is refused, the surface is reset, so that an
    // earlier transition's picture can't pass for the old one. The copy is needed because the
    // effects draw over background itself.
    if (stage->From.width() != W || stage->From.height() != H || !stage->From.blt({}, background, drawRect)) {
        stage->From.reset(W, H);
        stage->From.blt({}, background, drawRect);
    }
    // Kept as a plain pointer, so background must outlive the transition; the same goes for the
    // box in PreparePreview.
    stage->Target = &background;
    stage->DrawRect = drawRect;
    stage->W = W;
    stage->H = H;
    stage->Step = steps.Step;
    stage->StepX = steps.StepX;
    stage->StepY = steps.StepY;
    stage->D = 21 - speed;
    stage->Detail = detail;
    Transition transition{std::move(stage), {}};
    if (const Effect* found = FindEffect(effect))
        transition.plan = found->plan(*transition.stage);
    return transition;
}

// No steps are computed and no speed is turned down here: with Preview set, the counters move by
// fixed pixel amounts, and speed only sets the pauses.
Transition PreparePreview(const QString& effect, const QString& detail, const QImage& from,
                          const QImage& to, Surface& box, int speed) {
    auto stage = std::make_unique<TransitionStage>();
    stage->To = PreviewPicture(to);
    stage->From = PreviewPicture(from);
    stage->Work = Surface(PreviewWidth, PreviewHeight);
    stage->Target = &box;
    stage->DrawRect = Whole(box);
    stage->W = PreviewWidth;
    stage->H = PreviewHeight;
    // Speed 3 gives 8, so an effect that pauses 3 * D waits 24 ms between frames.
    stage->D = 11 - speed;
    stage->Preview = true;
    stage->Detail = detail;
    Transition transition{std::move(stage), {}};
    if (const Effect* found = FindEffect(effect))
        transition.plan = found->plan(*transition.stage);
    return transition;
}

} // namespace canterel
