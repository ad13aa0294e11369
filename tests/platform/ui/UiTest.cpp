// Pointer routing, widgets, rect transforms and layout groups, driven through scripted input.

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Screen.h"
#include "platform/physics/PointerArea2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/UiFixture.h"

namespace platform {
namespace {

// Drives a scene of UI elements through scripted presses, moves and frames, and checks where the
// events go and where the rectangles land. The first tests settle which overlapping element is
// hit, the next follow presses, drags and drops to their handlers, including the slider and scroll
// view. The later ones compute element rectangles by hand from anchors, layout groups and padding,
// then count layout passes to show when layout runs. Many expected numbers start from this centre
// point, with screen y growing downwards and anchored y upwards.
constexpr Vector2 kCentre{540, 960};  // screen centre of the 1080 x 1920 fixture

// --- Which of two overlapping buttons gets the click -------------------------------------------

struct OverlapCase {
  // Also becomes the suffix of the test's name, so it may hold only letters, digits and
  // underscores and must be unique.
  const char* name;
  /// Rearranges the scene; `a` was added before `b`, both centred on the screen.
  std::function<void(UiFixture&, Button* a, Button* b)> arrange;
  /// 'a', 'b', or '-' for no click at all.
  char clicked;
};

// gtest looks this up through the namespace of OverlapCase when it prints a parameter, so both
// must stay in the same namespace.
void PrintTo(const OverlapCase& c, std::ostream* os) {
  *os << c.name;
}

// OverlapCase has to be complete before this class, so its function can only take a UiFixture&.
// Cases that need NewCanvas cast that reference down, which is valid because the test body passes
// itself.
class OverlapTest : public UiFixture, public ::testing::WithParamInterface<OverlapCase> {
 public:
  // Public because the case functions are lambdas outside the class and could not call a protected
  // member.
  Canvas* NewCanvas(const char* name, int order) { return AddCanvas(name, order); }
};

// Both buttons cover the same 300 x 300 square, so the tap at the centre lies on both and only the
// arrangement decides. The tap counts as a press over the interface in every case, even when no
// click follows.
TEST_P(OverlapTest, TopmostTargetGetsTheClick) {
  int clicksA = 0, clicksB = 0;
  Button* a = AddButton("A", {0, 0}, {300, 300}, &clicksA);
  Button* b = AddButton("B", {0, 0}, {300, 300}, &clicksB);
  GetParam().arrange(*this, a, b);
  pointer.Tap(kCentre);
  // A click on both buttons gives '2', which no case expects, so a tap that reaches two targets
  // fails instead of passing as either one.
  char got = clicksA && !clicksB ? 'a' : clicksB && !clicksA ? 'b' : clicksA || clicksB ? '2' : '-';
  EXPECT_EQ(got, GetParam().clicked);
  EXPECT_TRUE(engine.input.pressStartedOverUI());
}

// The false asks for the button's local placement to be kept, so that it is still centred after
// the move and still lies under the tap.
void MoveToCanvas(Button* button, Canvas* canvas) {
  button->transform()->SetParent(canvas->transform(), false);
}

// Without any change 'b' wins as the later sibling. The cases that expect 'a' therefore show that
// their change overrides this order, and the last one shows that a button which ignores clicks
// still hides what is below it.
INSTANTIATE_TEST_SUITE_P(
    Ui, OverlapTest,
    ::testing::Values(
        OverlapCase{"LaterSiblingIsOnTop", [](UiFixture&, Button*, Button*) {}, 'b'},
        OverlapCase{
            "ChildIsOverItsParent",
            [](UiFixture&, Button* a, Button* b) { a->transform()->SetParent(b->transform(), false); }, 'a'},
        OverlapCase{"SiblingIndexDecides",
                    [](UiFixture&, Button* a, Button*) { a->transform()->SetAsLastSibling(); }, 'a'},
        OverlapCase{"HiddenTopLetsThrough",
                    [](UiFixture&, Button*, Button* b) { b->gameObject()->SetActive(false); }, 'a'},
        OverlapCase{"TopThatIsNoRaycastTargetLetsThrough",
                    [](UiFixture&, Button*, Button* b) { b->GetComponent<Image>()->raycastTarget = false; },
                    'a'},
        OverlapCase{"DisabledTopImageLetsThrough",
                    [](UiFixture&, Button*, Button* b) { b->GetComponent<Image>()->SetEnabled(false); }, 'a'},
        OverlapCase{"GroupNotBlockingRaycastsLetsThrough",
                    [](UiFixture&, Button*, Button* b) {
                      b->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                    },
                    'a'},
        OverlapCase{"HigherCanvasSortingOrderIsOnTop",
                    [](UiFixture& f, Button* a, Button*) {
                      // A is the earlier sibling and would lose, so its win can come only from the
                      // higher sorting order of its new canvas.
                      MoveToCanvas(a, static_cast<OverlapTest&>(f).NewCanvas("Top", 5));
                    },
                    'a'},
        OverlapCase{"LowerCanvasSortingOrderIsBelow",
                    [](UiFixture& f, Button*, Button* b) {
                      MoveToCanvas(b, static_cast<OverlapTest&>(f).NewCanvas("Below", -1));
                    },
                    'a'},
        OverlapCase{"DisabledCanvasIsNotHit",
                    [](UiFixture& f, Button*, Button* b) {
                      // The order of 5 would put B on top if the canvas were enabled, so a click
                      // on A shows that the disabled canvas is left out and not merely sorted
                      // lower.
                      Canvas* c = static_cast<OverlapTest&>(f).NewCanvas("Off", 5);
                      MoveToCanvas(b, c);
                      c->SetEnabled(false);
                    },
                    'a'},
        OverlapCase{"NonInteractableTopStillBlocks",
                    [](UiFixture&, Button*, Button* b) { b->interactable = false; }, '-'}),
    [](const auto& info) { return std::string(info.param.name); });

// --- World input blocking ------------------------------------------------------------------------

using UiInputTest = UiFixture;

// The panel covers 440..640 by 860..1060, so (50, 50) misses it. Two states are told apart: where
// the press began, which stays fixed until the release, and what is under the pointer now, which
// changes with each move.
TEST_F(UiInputTest, PressOverUiIsTakenAndElsewhereIsNot) {
  AddImage("Panel", {0, 0}, {200, 200});
  pointer.Press({50, 50});
  EXPECT_FALSE(engine.input.pressStartedOverUI());
  EXPECT_TRUE(engine.input.GetMouseButtonDown());
  EXPECT_FALSE(events->IsPointerOverGameObject());
  pointer.Release();

  pointer.Press(kCentre);
  EXPECT_TRUE(engine.input.pressStartedOverUI());
  EXPECT_TRUE(events->IsPointerOverGameObject());
  // The interface keeps the press while the finger slides off it.
  pointer.MoveTo({50, 50});
  EXPECT_TRUE(engine.input.pressStartedOverUI());
  EXPECT_FALSE(events->IsPointerOverGameObject());
  pointer.Release();
}

// A child comes before its parent and a later sibling before an earlier one, which gives top,
// middle, bottom. The size is asserted before the indexing, so a short list ends the test instead
// of being read past its end.
TEST_F(UiInputTest, RaycastAllListsEveryElementTopmostFirst) {
  Image* bottom = AddImage("Bottom", {0, 0}, {600, 600});
  Image* middle = AddImage("Middle", {0, 0}, {400, 400});
  Image* top = AddImage("Top", {0, 0}, {200, 200}, middle->transform());
  AddImage("Elsewhere", {400, 0}, {100, 100});
  std::vector<GameObject*> hits = events->RaycastAll(kCentre);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0], top->gameObject());
  EXPECT_EQ(hits[1], middle->gameObject());
  EXPECT_EQ(hits[2], bottom->gameObject());
  // Outside the top one but inside the middle one.
  hits = events->RaycastAll(kCentre + Vector2{150, 0});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0], middle->gameObject());
  EXPECT_EQ(events->Raycast({5, 5}), nullptr);
}

// --- Press, click and drag routing ----------------------------------------------------------------

using PointerRoutingTest = UiFixture;

TEST_F(PointerRoutingTest, TapIsDownUpClick) {
  auto* rec = AddImage("Target", {0, 0}, {400, 400})->gameObject()->AddComponent<PointerRecorder>();
  pointer.Tap(kCentre);
  EXPECT_EQ(rec->Names(), "down up click");
}

// The drag threshold lies somewhere between 5 and 20 pixels. The move that crosses it sends both
// begin and the first drag, and the release sends up, drop and end in that order.
TEST_F(PointerRoutingTest, DragSequenceCarriesPositionsAndDeltas) {
  auto* rec = AddImage("Target", {0, 0}, {400, 400})->gameObject()->AddComponent<PointerRecorder>();
  pointer.Press(kCentre);
  pointer.MoveTo(kCentre + Vector2{5, 0});  // under the threshold: nothing yet
  EXPECT_EQ(rec->Names(), "down");
  pointer.MoveTo(kCentre + Vector2{20, 0});
  pointer.MoveTo(kCentre + Vector2{60, 40});
  pointer.Release(kCentre + Vector2{60, 40});
  ASSERT_EQ(rec->Names(), "down begin drag drag up drop end");
  const auto& c = rec->calls;
  // The calls are indexed in the order of the names above: 1 is begin, 2 and 3 are the drags, 6 is
  // end. Begin reports where the pointer is now, and the press point is kept separately.
  EXPECT_EQ(c[1].position, (kCentre + Vector2{20, 0}));
  EXPECT_EQ(c[1].pressPosition, kCentre);
  // The delta is measured from the previous move and not from the press: 20 - 5 = 15, although the
  // earlier move sent no event.
  EXPECT_EQ(c[2].delta, (Vector2{15, 0}));
  EXPECT_EQ(c[3].position, (kCentre + Vector2{60, 40}));
  EXPECT_EQ(c[3].delta, (Vector2{40, 40}));
  EXPECT_EQ(c[6].position, (kCentre + Vector2{60, 40}));
}

// The source keeps the drag until its end, even though the finger is then over the target. The
// target never had the press, so drop is the only call it gets.
TEST_F(PointerRoutingTest, DropGoesToWhatIsUnderThePointer) {
  auto* source = AddImage("Source", {-300, 0}, {200, 200})->gameObject()->AddComponent<PointerRecorder>();
  auto* target = AddImage("Target", {300, 0}, {200, 200})->gameObject()->AddComponent<PointerRecorder>();
  pointer.Drag(ScreenCenter(source->gameObject()), ScreenCenter(target->gameObject()));
  EXPECT_EQ(source->Count("begin"), 1);
  EXPECT_EQ(source->Count("end"), 1);
  EXPECT_EQ(source->Count("drop"), 0);
  EXPECT_EQ(source->Count("click"), 0);
  EXPECT_EQ(target->Names(), "drop");
}

// Neither the icon nor the cell handles pointer events, so all three events climb two levels to
// the board.
TEST_F(PointerRoutingTest, PressReachesTheNearestAncestorThatHandlesIt) {
  auto* parent = AddImage("Board", {0, 0}, {800, 800})->gameObject()->AddComponent<PointerRecorder>();
  Image* cell = AddImage("Cell", {0, 0}, {200, 200}, parent->transform());
  Image* icon = AddImage("Icon", {0, 0}, {100, 100}, cell->transform());
  pointer.Tap(ScreenCenter(icon->gameObject()));
  EXPECT_EQ(parent->Names(), "down up click");
}

// The pointer returns to the exact press point before the release. The click is lost all the same,
// because a drag that has begun is not undone by moving back, while up is still delivered.
TEST_F(PointerRoutingTest, MovingPastTheThresholdCancelsTheClick) {
  auto* rec = AddImage("Target", {0, 0}, {400, 400})->gameObject()->AddComponent<PointerRecorder>();
  pointer.Press(kCentre);
  pointer.MoveTo(kCentre + Vector2{30, 0});
  pointer.MoveTo(kCentre);
  pointer.Release(kCentre);
  EXPECT_EQ(rec->Count("click"), 0);
  EXPECT_EQ(rec->Count("up"), 1);
}

// A click needs the press and the release on the same button. The pressed state of A must end even
// though the release happens outside it, or the button would stay held down.
TEST_F(PointerRoutingTest, ReleaseOnAnotherButtonClicksNeither) {
  int clicksA = 0, clicksB = 0;
  Button* a = AddButton("A", {-300, 0}, {200, 200}, &clicksA);
  Button* b = AddButton("B", {300, 0}, {200, 200}, &clicksB);
  pointer.Press(ScreenCenter(a->gameObject()));
  EXPECT_TRUE(a->isPressed());
  pointer.Release(ScreenCenter(b->gameObject()));
  EXPECT_EQ(clicksA + clicksB, 0);
  EXPECT_FALSE(a->isPressed());
}

// A button takes presses but not drags, so once the finger has moved 50 pixels the search for a
// drag handler goes on to the board. The release at +50 is still inside the button, whose half
// height is 100, so the missing click comes from the drag and not from leaving the button.
TEST_F(PointerRoutingTest, ButtonLetsDragsPassToItsAncestor) {
  auto* board = AddImage("Board", {0, 0}, {800, 800})->gameObject()->AddComponent<PointerRecorder>();
  int clicks = 0;
  Button* button = AddButton("Button", {0, 0}, {200, 200}, &clicks, board->transform());
  pointer.Press(kCentre);
  EXPECT_TRUE(button->isPressed());
  pointer.MoveTo(kCentre + Vector2{0, 50});
  // The drag went to the board: the button's press is over.
  EXPECT_FALSE(button->isPressed());
  pointer.Release(kCentre + Vector2{0, 50});
  EXPECT_EQ(clicks, 0);
  // The board never had the press, and the drop went to the button under the finger.
  EXPECT_EQ(board->Names(), "begin drag end");
}

// Two switches can block a button: its own flag and that of a CanvasGroup on an ancestor, here the
// canvas. Each is turned off while the other is on, so each is shown to be enough alone, and the
// last tap shows that clicks return when both are on.
TEST_F(PointerRoutingTest, NonInteractableButtonsIgnoreClicks) {
  int clicks = 0;
  Button* button = AddButton("Button", {0, 0}, {300, 300}, &clicks);
  button->interactable = false;
  pointer.Tap(kCentre);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->isPressed());

  button->interactable = true;
  auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
  group->interactable = false;
  EXPECT_FALSE(button->IsInteractable());
  pointer.Tap(kCentre);
  EXPECT_EQ(clicks, 0);

  group->interactable = true;
  pointer.Tap(kCentre);
  EXPECT_EQ(clicks, 1);
}

// Destroys the drag's target between two moves, after which `rec` must not be read. The other
// image is centred 300 pixels above the path, at y 660, so any call it received would come from
// events wrongly passed on.
TEST_F(PointerRoutingTest, TargetDestroyedMidDragGetsNothingMore) {
  auto* rec = AddImage("Target", {0, 0}, {400, 400})->gameObject()->AddComponent<PointerRecorder>();
  auto* other = AddImage("Other", {0, 300}, {100, 100})->gameObject()->AddComponent<PointerRecorder>();
  pointer.Press(kCentre);
  pointer.MoveTo(kCentre + Vector2{40, 0});
  Destroy(rec->gameObject());
  pointer.MoveTo(kCentre + Vector2{80, 0});
  pointer.Release();
  EXPECT_EQ(other->calls.size(), 0u);
  // The next press starts clean.
  pointer.Tap(ScreenCenter(other->gameObject()));
  // The complete sequence shows that nothing of the broken drag is left over: a drag still held
  // would have swallowed the click.
  EXPECT_EQ(other->Names(), "down up click");
}

TEST_F(PointerRoutingTest, EventTriggerForwardsToBoundHandlers) {
  auto* trigger = AddImage("Control", {0, 0}, {300, 300})->gameObject()->AddComponent<EventTrigger>();
  int downs = 0, ups = 0, clicks = 0;
  trigger->onPointerDown.Add([&](PointerEventData&) { ++downs; });
  trigger->onPointerUp.Add([&](PointerEventData&) { ++ups; });
  trigger->onPointerClick.Add([&](PointerEventData& e) {
    ++clicks;
    EXPECT_EQ(e.position, kCentre);
  });
  pointer.Tap(kCentre);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 1);
}

// Areas in the world get presses only where no interface element is hit, and the area with the
// greater order wins among overlapping ones. The camera is there to turn world points into the
// screen points that are tapped.
TEST_F(PointerRoutingTest, WorldPointerAreasGetWhatTheInterfaceMisses) {
  GameObject* cam = scene->CreateGameObject("Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->AddComponent<Camera>();  // 1920 px / 10 units: 192 px per unit
  // Returns the recorder that sits on the same object as the area, so each area's calls are logged
  // separately.
  auto addArea = [&](Vector2 at, int order) {
    GameObject* g = scene->CreateGameObject("Case");
    g->transform.localPosition = at;
    g->AddComponent<PointerArea2D>()->order = order;
    return g->AddComponent<PointerRecorder>();
  };
  PointerRecorder* low = addArea({1, 1}, 1);
  PointerRecorder* high = addArea({1.4f, 1}, 2);  // overlaps the right part of `low`
  auto screenOf = [&](Vector2 w) {
    Vector3 s = camera->WorldToScreenPoint(w);
    return Vector2{s.x, s.y};
  };
  // x = 0.8 lies on the lower area alone, while 1.2 lies on both. The two taps are 0.4 * 192 = 77
  // pixels apart.
  pointer.Tap(screenOf({0.8f, 1}));
  EXPECT_EQ(low->Names(), "down up click");
  EXPECT_FALSE(engine.input.pressStartedOverUI());  // world input still sees it
  pointer.Tap(screenOf({1.2f, 1}));
  EXPECT_EQ(high->Names(), "down up click");
  // Still the three calls of the first tap, so the overlapped area got nothing from the second.
  EXPECT_EQ(low->calls.size(), 3u);
  // An interface element over the area takes the press instead.
  AddImage("Panel", {0, 0}, {1080, 1920});
  pointer.Tap(screenOf({0.8f, 1}));
  EXPECT_EQ(low->calls.size(), 3u);
  EXPECT_TRUE(engine.input.pressStartedOverUI());
}

// --- Slider ---------------------------------------------------------------------------------------

TEST_F(PointerRoutingTest, SliderFollowsThePointer) {
  // The fill sits in an area stretched over the track, so its right anchor can stand directly for
  // the slider's normalized value.
  GameObject* s = AddElement("Slider", {0, 0}, {1000, 100});
  auto* slider = s->AddComponent<Slider>();
  GameObject* area = AddElement("Fill Area", {0, 0}, {0, 0}, &s->transform);
  area->GetComponent<RectTransform>()->StretchToParent();
  GameObject* fill = AddElement("Fill", {0, 0}, {0, 0}, &area->transform);
  fill->AddComponent<Image>();
  slider->fillRect = fill->GetComponent<RectTransform>();
  s->AddComponent<Image>();  // the track takes the raycasts
  std::vector<float> changes;
  slider->onValueChanged.Add([&](float v) { changes.push_back(v); });

  // The track is 1000 wide and centred at 540, so it starts at 40: a press at 290 is a quarter of
  // the way along.
  float left = 540 - 500;
  pointer.Press({left + 250, 960});
  EXPECT_NEAR(slider->value(), 0.25f, 1e-3f);
  pointer.MoveTo({left + 750, 960});
  EXPECT_NEAR(slider->value(), 0.75f, 1e-3f);
  pointer.MoveTo({left + 2000, 900});  // past the end: clamped
  pointer.Release();
  EXPECT_FLOAT_EQ(slider->value(), 1.f);
  // One call for the press and one for each move. The release changes no value and adds none.
  EXPECT_EQ(changes.size(), 3u);
  // The fill's anchor is checked after a frame has run, while the value itself can be read at
  // once.
  pointer.Frames(1);
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 1.f);

  // The range and rounding are set before the value because they decide how it is mapped: 0.75 *
  // 10 = 7.5 becomes 8, and the fill then shows 0.8 rather than the 0.75 passed in.
  slider->wholeNumbers = true;
  slider->maxValue = 10;
  slider->SetNormalizedValue(0.75f);
  EXPECT_FLOAT_EQ(slider->value(), 8.f);
  pointer.Frames(1);
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 0.8f);
}

// --- Scroll view ---------------------------------------------------------------------------------

TEST_F(PointerRoutingTest, ScrollViewDragsItsContentAndKeepsItInside) {
  // The view covers 340..740 by 660..1260 on screen. The later presses and taps are chosen from
  // these edges.
  GameObject* view = AddImage("View", {0, 0}, {400, 600})->gameObject();
  view->AddComponent<RectMask2D>();
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = AddElement("Content", {0, 0}, {0, 0}, &view->transform);
  // Anchored along the view's top edge with the pivot at the top, so an anchored y of 0 shows the
  // start of the list and a greater y moves it up. The height of 1500 is ten rows of 150.
  content->GetComponent<RectTransform>()->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1500});
  auto* list = content->AddComponent<VerticalLayoutGroup>();
  list->childControlWidth = list->childForceExpandWidth = true;
  int clicks[10] = {};
  for (int i = 0; i < 10; ++i) AddButton("Row", {0, 0}, {100, 150}, &clicks[i], &content->transform);
  scroll->content = content->GetComponent<RectTransform>();
  pointer.Frames(1);
  auto* ct = scroll->content.Get();
  EXPECT_FLOAT_EQ(ct->anchoredPosition().y, 0);

  // Drag up by 300: the list follows and no row is clicked.
  pointer.Press({540, 1100});
  // Six steps of 50 move the finger from 1100 to 800. The content follows by the full 300, so the
  // distance spent on reaching the drag threshold is not lost.
  for (int i = 1; i <= 6; ++i) pointer.MoveTo({540, 1100.f - 50.f * i});
  EXPECT_FLOAT_EQ(ct->anchoredPosition().y, 300);
  pointer.Release();
  // The press is 440 below the view's top, in the third row, and the release at 140 + 300 scrolled
  // is on that same row. Only the drag keeps it from being a click.
  for (int c : clicks) EXPECT_EQ(c, 0);
  // The flick glides on, slows down and stops inside the range (900 = 1500 - 600).
  pointer.Frames(2);
  EXPECT_GT(ct->anchoredPosition().y, 300);
  pointer.Frames(300);
  EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
  EXPECT_LE(ct->anchoredPosition().y, 900.01f);

  // Dragged far down, the list stops at its top; rows under the mask's edge are not hit.
  pointer.Drag({540, 700}, {540, 1900}, 8);
  pointer.Frames(60);
  EXPECT_NEAR(ct->anchoredPosition().y, 0, 0.01f);
  // The normalized y is 1 at the top of the list, the opposite direction to the anchored y, which
  // is 0 there.
  EXPECT_NEAR(scroll->normalizedPosition().y, 1.f, 1e-4f);
  pointer.Tap({540, 960 - 300 + 75});  // first row
  EXPECT_EQ(clicks[0], 1);
  // The fifth row spans 1260..1410 on screen and does contain this point, but the mask on the view
  // cuts it off at 1260.
  EXPECT_EQ(events->Raycast({540, 960 + 300 + 10}), nullptr);  // row 5, below the view
}

// --- Rect transforms ------------------------------------------------------------------------------

using RectTransformTest = UiFixture;

// Screen rectangle of an element (top-left origin).
RectInt Bounds(GameObject* g) {
  return g->GetComponent<RectTransform>()->ScreenBounds();
}

// The parent is centred, so its left edge is 540 - 200 = 340 and its top is 960 - 100 = 860. The
// stretched child loses 10 on each side, and the corner child hangs 5 inside the parent's top
// right corner.
TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
  GameObject* parent = AddElement("Parent", {0, 0}, {400, 200});
  GameObject* stretched = AddElement("Stretched", {0, 0}, {0, 0}, &parent->transform);
  stretched->GetComponent<RectTransform>()->StretchToParent(10);
  GameObject* corner = AddElement("Corner", {0, 0}, {50, 20}, &parent->transform);
  corner->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 20});

  EXPECT_EQ(Bounds(parent), (RectInt{340, 860, 400, 200}));
  EXPECT_EQ(Bounds(stretched), (RectInt{350, 870, 380, 180}));
  EXPECT_EQ(Bounds(corner), (RectInt{740 - 5 - 50, 860 + 5, 50, 20}));

  // The parent grows: the stretched child grows with it, the corner child keeps its offset.
  parent->GetComponent<RectTransform>()->sizeDelta = {600, 200};
  pointer.Frames(1);
  EXPECT_EQ(Bounds(stretched), (RectInt{250, 870, 580, 180}));
  EXPECT_EQ(Bounds(corner), (RectInt{840 - 5 - 50, 865, 50, 20}));
}

// The transform and the anchored position are two views of one placement, and a change to either
// must show in the other.
TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
  GameObject* parent = AddElement("Parent", {0, 0}, {400, 200});
  GameObject* child = AddElement("Child", {0, 0}, {50, 50}, &parent->transform);
  auto* rt = child->GetComponent<RectTransform>();
  rt->Set({1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-30, 0}, {50, 50});
  // As a tween would: straight on the transform.
  child->transform.localPosition.x += 10;
  EXPECT_FLOAT_EQ(rt->anchoredPosition().x, -20);
  // Runs a frame to show that the layout keeps the moved place and does not put back the old -30.
  pointer.Frames(1);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().x, -20);
  // World placement under a UI parent (a drag copy placed at the pointer).
  child->transform.SetPosition(RectTransform::ScreenToWorldPoint({100, 100}));
  EXPECT_EQ(ScreenCenter(child), (Vector2{100, 100}));
}

// Turned by 90 degrees and doubled, the 200 x 100 rectangle covers 100 pixels to each side of the
// centre and 200 above and below. The points tested lie 10 pixels inside or outside these edges.
TEST_F(RectTransformTest, ScreenPointConversionsFollowRotationAndScale) {
  GameObject* g = AddElement("Turned", {0, 0}, {200, 100});
  g->transform.localRotation = 90;
  g->transform.localScale = {2, 2, 1};
  auto* rt = g->GetComponent<RectTransform>();
  Vector2 local;
  // Turned a quarter to the left and doubled: local +x points up the screen.
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(*rt, kCentre + Vector2{0, -100}, local));
  EXPECT_NEAR(local.x, 50, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);
  EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(*rt, kCentre + Vector2{90, -190}));
  EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(*rt, kCentre + Vector2{110, 0}));
  EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(*rt, kCentre + Vector2{0, -210}));
  Vector3 c[4];
  rt->GetWorldCorners(c);
  // Bottom-left corner (-100, -50) turned and doubled: (100, -200) from the centre, y up.
  EXPECT_NEAR(c[0].x, 540 + 100, 1e-3f);
  EXPECT_NEAR(c[0].y, 960 - 200, 1e-3f);
}

// --- Layout groups --------------------------------------------------------------------------------

using LayoutTest = UiFixture;

// Child rectangle relative to the group's top-left corner (y down), in canvas units.
Rect InGroup(GameObject* child, GameObject* group) {
  // Both rectangles are in pixels, so the result is in canvas units only while the canvas scale is
  // 1, as on the fixture's 1080 x 1920 screen.
  RectInt g = Bounds(group), c = Bounds(child);
  return {static_cast<float>(c.x - g.x), static_cast<float>(c.y - g.y), static_cast<float>(c.w),
          static_cast<float>(c.h)};
}

// Goes through the group's settings in three stages on the same children: sizes kept, widths
// controlled, then free space shared out. Hidden and ignored children take neither a slot nor a
// spacing.
TEST_F(LayoutTest, HorizontalGroupPlacesShownChildrenWithSpacingAndPadding) {
  GameObject* group = AddElement("Row", {0, 0}, {600, 200});
  auto* row = group->AddComponent<HorizontalLayoutGroup>();
  // The values are left, right, top, bottom: the first child starts at x 10 and y 20.
  row->padding = {10, 0, 20, 0};
  row->spacing = 5;
  GameObject* a = AddElement("A", {0, 0}, {100, 50}, &group->transform);
  GameObject* b = AddElement("B", {0, 0}, {80, 40}, &group->transform);
  GameObject* ignored = AddElement("Ignored", {200, 0}, {30, 30}, &group->transform);
  ignored->AddComponent<LayoutElement>()->ignoreLayout = true;
  GameObject* hidden = AddElement("Hidden", {0, 0}, {500, 50}, &group->transform);
  hidden->SetActive(false);
  GameObject* c = AddElement("C", {0, 0}, {60, 60}, &group->transform);
  c->AddComponent<LayoutElement>()->preferredWidth = 70;  // counted: the child's size is kept
  pointer.Frames(1);
  EXPECT_EQ(InGroup(a, group), (Rect{10, 20, 100, 50}));
  // 10 + 100 + 5 = 115, and the next child follows at 115 + 80 + 5 = 200 because the two between
  // them are skipped.
  EXPECT_EQ(InGroup(b, group), (Rect{115, 20, 80, 40}));
  EXPECT_EQ(InGroup(c, group), (Rect{200, 20, 60, 60}));
  // An ignored child keeps its own anchors: 200 right of the group's centre at 300, less half its
  // width of 30.
  EXPECT_EQ(InGroup(ignored, group), (Rect{300 + 200 - 15, 100 - 15, 30, 30}));

  row->childAlignment = TextAnchor::MiddleCenter;
  row->childControlWidth = true;
  pointer.Frames(1);
  // Controlled widths come from preferred sizes: 100 + 80 + 70 + 2 * 5 = 260 in 590.
  float start = 10 + (590 - 260) / 2.f;
  EXPECT_EQ(InGroup(a, group), (Rect{start, 20 + (180 - 50) / 2.f, 100, 50}));
  EXPECT_EQ(InGroup(c, group), (Rect{start + 190, 20 + (180 - 60) / 2.f, 70, 60}));

  row->childForceExpandWidth = true;
  row->childControlHeight = true;
  row->childForceExpandHeight = true;
  pointer.Frames(1);
  // The free 330 is shared out; heights fill the padded inside.
  EXPECT_EQ(InGroup(a, group), (Rect{10, 20, 210, 180}));
  EXPECT_EQ(InGroup(b, group), (Rect{225, 20, 190, 180}));
}

// Each child is centred by its own width, (300 - 100) / 2 = 100 and (300 - 200) / 2 = 50, and the
// second starts at 50 + 10 = 60.
TEST_F(LayoutTest, VerticalGroupStacksFromTheTop) {
  GameObject* group = AddElement("Column", {0, 0}, {300, 600});
  auto* column = group->AddComponent<VerticalLayoutGroup>();
  column->spacing = 10;
  column->childAlignment = TextAnchor::UpperCenter;
  GameObject* a = AddElement("A", {0, 0}, {100, 50}, &group->transform);
  GameObject* b = AddElement("B", {0, 0}, {200, 80}, &group->transform);
  pointer.Frames(1);
  EXPECT_EQ(InGroup(a, group), (Rect{100, 0, 100, 50}));
  EXPECT_EQ(InGroup(b, group), (Rect{50, 60, 200, 80}));
}

// The grid gives every child the cell size, whatever its own size of 10 x 10 was. Columns repeat
// every 300 + 30 and rows every 300 + 40, so cell 4 is at (5 + 330, 5 + 340).
TEST_F(LayoutTest, GridFillsRowsOfCells) {
  GameObject* group = AddElement("Board", {0, 0}, {1000, 700});
  auto* grid = group->AddComponent<GridLayoutGroup>();
  grid->cellSize = {300, 300};
  grid->spacing = {30, 40};
  grid->padding = {5, 5, 5, 5};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  std::vector<GameObject*> cells;
  for (int i = 0; i < 6; ++i) cells.push_back(AddElement("Cell", {0, 0}, {10, 10}, &group->transform));
  pointer.Frames(1);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(InGroup(cells[i], group), (Rect{5.f + (i % 3) * 330.f, 5.f + (i / 3) * 340.f, 300, 300})) << i;

  grid->constraint = GridLayoutGroup::Constraint::Flexible;  // 990 fits three columns of 330
  grid->childAlignment = TextAnchor::MiddleCenter;
  cells[5]->SetActive(false);
  pointer.Frames(1);
  // Three columns take 3 * 300 + 2 * 30 = 960 and two rows 2 * 300 + 40 = 640, so the block starts
  // at (20, 30). It is centred as a whole: the last row, now with two cells, still begins at the
  // first column.
  float x0 = 5 + (990 - 960) / 2.f, y0 = 5 + (690 - 640) / 2.f;
  EXPECT_EQ(InGroup(cells[4], group), (Rect{x0 + 330, y0 + 340, 300, 300}));
}

// --- Layout only on change -----------------------------------------------------------------------

struct LayoutChangeCase {
  const char* name;
  std::function<void(GameObject* row, GameObject* a, GameObject* b)> change;
};

// Runs one scene through a list of changes and counts the canvas's layout passes. Each change must
// mark the layout dirty at once and cost exactly one pass on the next frame, while frames without
// a change cost none.
TEST_F(LayoutTest, IdleFramesSkipTheLayoutPassAndEveryKindOfChangeRunsOne) {
  GameObject* row = AddElement("Row", {0, 0}, {600, 200});
  row->AddComponent<HorizontalLayoutGroup>();
  GameObject* a = AddElement("A", {0, 0}, {100, 50}, &row->transform);
  GameObject* b = AddElement("B", {0, 0}, {80, 40}, &row->transform);
  GameObject* label = AddElement("Label", {0, 300}, {200, 60});
  Text* text = label->AddComponent<Text>();
  // Starts outside the row, so that the "parent" case can move it in.
  GameObject* spare = AddElement("Spare", {0, -300}, {50, 50});
  // The order matters, as the cases share one scene and build on each other: "shown" changes
  // something only after "hidden", and "group on" only after "group off".
  const LayoutChangeCase cases[] = {
      {"anchored position",
       [](GameObject*, GameObject* a, GameObject*) {
         a->GetComponent<RectTransform>()->SetAnchoredPosition({5, 5});
       }},
      {"size",
       [](GameObject*, GameObject* a, GameObject*) {
         a->GetComponent<RectTransform>()->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 120);
       }},
      {"anchors at once", [](GameObject* row, GameObject*,
                             GameObject*) { row->GetComponent<RectTransform>()->StretchToParent(10); }},
      {"hidden", [](GameObject*, GameObject*, GameObject* b) { b->SetActive(false); }},
      {"shown", [](GameObject*, GameObject*, GameObject* b) { b->SetActive(true); }},
      {"order", [](GameObject*, GameObject* a, GameObject*) { a->transform.SetAsLastSibling(); }},
      {"group off", [](GameObject* row, GameObject*,
                       GameObject*) { row->GetComponent<HorizontalLayoutGroup>()->SetEnabled(false); }},
      {"group on", [](GameObject* row, GameObject*,
                      GameObject*) { row->GetComponent<HorizontalLayoutGroup>()->SetEnabled(true); }},
      {"parent", [spare](GameObject* row, GameObject*,
                         GameObject*) { spare->transform.SetParent(&row->transform, false); }},
      {"screen", [](GameObject*, GameObject*, GameObject*) { Screen::SetSize(720, 1280); }},
      {"reference",
       [this](GameObject*, GameObject*, GameObject*) {
         // A plain field, yet the canvas must notice the new value as soon as it is asked whether
         // it is dirty, before a frame has run.
         canvas->referenceResolution = {720, 1280};
       }},
  };
  // Lets the layout of the new elements finish, so that the first case starts from a settled
  // count.
  pointer.Frames(2);
  for (const LayoutChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken again for each case, so the passes of earlier cases do not count.
    const uint64_t before = canvas->layoutPasses();
    pointer.Frames(3);
    EXPECT_EQ(canvas->layoutPasses(), before) << "no change, no pass";
    c.change(row, a, b);
    EXPECT_TRUE(canvas->layoutDirty());
    pointer.Frames(1);
    EXPECT_EQ(canvas->layoutPasses(), before + 1);
    EXPECT_FALSE(canvas->layoutDirty());
  }
  // A label's text sizes no rectangle: a counter that changes on every frame runs no pass.
  const uint64_t before = canvas->layoutPasses();
  text->SetText("12 345");
  EXPECT_FALSE(canvas->layoutDirty());
  pointer.Frames(2);
  EXPECT_EQ(canvas->layoutPasses(), before);
  EXPECT_EQ(text->text(), "12 345");
}

// Covers fields that are written without a setter and so mark nothing dirty. Idle frames leave the
// old layout in place, and it is brought up to date when a rectangle is read or a pointer event
// needs one.
TEST_F(LayoutTest, AFieldWrittenStraightIsLaidOutWhenARectangleIsReadOrThePointerComes) {
  GameObject* row = AddElement("Row", {0, 0}, {600, 200});
  auto* group = row->AddComponent<HorizontalLayoutGroup>();
  GameObject* a = AddElement("A", {0, 0}, {100, 50}, &row->transform);
  int clicks = 0;
  GameObject* b = AddButton("B", {0, 0}, {80, 40}, &clicks, &row->transform)->gameObject();
  pointer.Frames(1);
  EXPECT_EQ(InGroup(b, row).x, 100);

  // A setting no setter sees: the idle frames skip, the read lays out first.
  group->spacing = 20;
  // Read after the write, so the count would show a pass run by the two idle frames.
  const uint64_t before = canvas->layoutPasses();
  pointer.Frames(2);
  EXPECT_EQ(canvas->layoutPasses(), before);
  // The read itself lays out, and exactly one pass is added: B moves from 100 to 100 + 20.
  EXPECT_EQ(InGroup(b, row).x, 120);
  EXPECT_EQ(canvas->layoutPasses(), before + 1);

  // A tap lands on the rectangles as they are now: B moves from 360..440 to 560..640 on
  // screen (the row's left edge is at 240, its top at 860).
  a->GetComponent<RectTransform>()->sizeDelta = {300, 50};
  pointer.Frames(2);
  // x 600 is the middle of B's new place and well outside the old one, and y 880 is the middle of
  // its height of 40. The click can be counted only if the layout runs before the hit test.
  pointer.Tap({600, 880});
  EXPECT_EQ(clicks, 1);
  // 300 for the widened A plus the spacing of 20.
  EXPECT_EQ(InGroup(b, row).x, 320);
}

}  // namespace
}  // namespace platform
