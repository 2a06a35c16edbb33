/*
 * Runs a room of numbered views together with its puzzles: a bellows, a dial panel, and a pillar
 * with letters and switches. Each move plays a fade, hides the old objects, shows the new ones and
 * stores the view number in GreenBasho, from which GreenBackButtonClick finds the way back. The
 * pictures of the main views come in four variants, A to D, picked by the ItemState flags that the
 * puzzles set. A solved puzzle saves its flags through Milestone at once, while the bellows and
 * the panel show their result later through Invoke.
 */
#include "game/rooms/green/green_script.h"

#include <array>
#include <initializer_list>
#include <string>

#include "game/navigation/room_pattern.h"
#include "game/state/save_keys.h"

namespace fd::game {

namespace {

constexpr int kStandButtonPressed = -160;  // strip offset of a pressed stand button
// Passed to StepDial together with kPanelStep, so the count of faces and the strip offset per face
// have to fit the same dial picture.
constexpr int kPanelFaces = 10;
constexpr int kPanelStep = 170;
constexpr int kSwitchOn = -90;  // strip offset of a switch in state 1
// The letter that the next bellows move carries once a button has been released.
const std::string kReleased = "O";

// Objects that are already hidden may be listed too; callers name everything that could be on
// screen instead of tracking what is.
void HideAll(std::initializer_list<SceneObject*> objects) {
    for (SceneObject* o : objects) Hide(o);
}

}  // namespace

// ---- Fades ----

void GreenScript::GradationTrueBlack() {
    PlayFade(GreenGradAnimeObject, GreenGradAnimator01, kBlackToClear);
}
void GreenScript::GradationTrueBlackShort() {
    PlayFade(GreenGradAnimeObject, GreenGradAnimator01, kBlackToClearShort);
}
void GreenScript::GradationTrueGray() {
    PlayFade(GreenGradAnimeObject, GreenGradAnimator01, kGrayToClear);
}

// Gray once the light is on; before that the room is dark and moves fade through black.
void GreenScript::GradationChoice() {
    // Read on each move, so the fades change as soon as the flag does. Handlers that call
    // GradationTrueGray or GradationTrueBlack directly skip this choice.
    if (ItemState::ReverOwaruGreenLightOn != 0)
        GradationTrueGray();
    else
        GradationTrueBlackShort();
}

// ---- Variants ----

SceneObject* GreenScript::VariantOf(SceneObject* a, SceneObject* b, SceneObject* c,
                                    SceneObject* d) const {
    // The flags are tested in the order of progress, and the first one still at 0 decides. With
    // JyabaraOwaru at 1 and ReverOwaruGreenLightOn at 0 the result is b; with JyabaraOwaru at 0 it
    // is a, whatever the later flags hold.
    if (ItemState::JyabaraOwaru == 0) return a;
    if (ItemState::ReverOwaruGreenLightOn == 0) return b;
    return LitVariantOf(c, d);
}

// Chooses between the two lit variants without testing the earlier flags. The back moves from
// views 8, 9 and 10 use it directly, as those views are entered from C and D pictures.
SceneObject* GreenScript::LitVariantOf(SceneObject* c, SceneObject* d) const {
    return ItemState::HasiraDeru == 0 ? c : d;
}

// The match is exact and case-sensitive. Any other string gives null, so a caller has to test the
// result before it hides anything, or the screen would be left without a picture.
SceneObject* GreenScript::ByLetter(const std::string& UpRiLe, SceneObject* up, SceneObject* right,
                                   SceneObject* left) {
    if (UpRiLe == "U") return up;
    if (UpRiLe == "R") return right;
    if (UpRiLe == "L") return left;
    return nullptr;
}

// Hides all four variants of a view, so the move stays right even if a flag changed after the
// picture was shown and another variant would be picked now. Numbers other than 1 to 3 do nothing;
// the close-ups are hidden by name where they are left.
void GreenScript::HideViewsOf(int view) {
    switch (view) {
        case 1:
            HideAll({InImageA01, InImageB01, InImageC01, InImageD01});
            break;
        case 2:
            HideAll({InImageA02, InImageB02, InImageC02, InImageD02});
            break;
        case 3:
            HideAll({InImageA03, InImageB03, InImageC03, InImageD03});
            break;
        default:
            break;
    }
}

// ---- Forward ----

void GreenScript::InGreenClick() {
    // Entering from outside fades through black whatever the light, as does leaving from view 1.
    // The back button is shown once here and later handlers assume it is up unless they hide it
    // themselves.
    GradationTrueBlack();
    Show(View1());
    Show(GreenBackButton);
    GreenBasho = 1;
}

void GreenScript::InButtonClick01() {
    GradationChoice();
    HideViewsOf(1);
    Show(View2());
    GreenBasho = 2;
}

void GreenScript::InButtonClick02() {
    GradationChoice();
    HideViewsOf(2);
    Show(View3());
    GreenBasho = 3;
}

// Walls 0..3 are tapped in view 1, 4..7 in view 2: up, right, left, under.
void GreenScript::KabeUpButtonClick(int KabeNunber) {
    // The four close-ups appear twice, so the index carries both the wall and the view it was
    // tapped in. Index 1 and index 5 both give KabeUpRightImage, but 1 leads to view 8 and 5 to
    // view 9.
    const std::array<SceneObject*, 8> walls{KabeUpUpImage,    KabeUpRightImage, KabeUpLeftImage,
                                            KabeUpUnderImage, KabeUpUpImage,    KabeUpRightImage,
                                            KabeUpLeftImage,  KabeUpUnderImage};
    // Comes before the fade and the hiding, so an index outside 0 to 7 leaves the screen and the
    // view number untouched.
    if (!InRange(KabeNunber, walls)) return;
    GradationChoice();
    HideAll({InImageC01, InImageC02, InImageD01, InImageD02});
    Show(walls[static_cast<std::size_t>(KabeNunber)]);
    // Keeps the origin in the number: 8 goes back to view 1 and 9 to view 2, although both show
    // the same set of close-ups.
    GreenBasho = KabeNunber < 4 ? 8 : 9;
}

void GreenScript::UpHoleButtonClick() {
    GradationChoice();
    HideAll({InImageC03, InImageD03});
    Show(UpHoleImage);
    GreenBasho = 10;
}

void GreenScript::DaiUpButtonClick01() {
    GradationChoice();
    Hide(InImageA03);
    // This clip stands beside the fade on the way to view 4. DaiUpImage01 is the pushed-in picture
    // and matches JyabaraNunber at 0, the value ResetBellows leaves behind, so the first tap on
    // the bellows is a pull.
    StartAnimation(GreenCover, GreenAnimeObject01, GreenAnimator01, "Tukamu");
    Show(DaiUpImage01);
    Show(JyabaraObject);
    GreenBasho = 4;
}

// The mirror's back has no back button: a tap area of its own leads out.
void GreenScript::DaiUpButtonClick02() {
    GradationTrueBlack();
    // With the button hidden, the exit still runs through case 5 of GreenBackButtonClick, which
    // shows the button again.
    HideAll({InImageB03, GreenBackButton});
    Show(KagamiUraImage01);
    GreenBasho = 5;
}

void GreenScript::UraUpImageButtonClick(const std::string& UpRiLe) {
    // An unknown letter returns before anything is hidden, so the overlay that is up stays up. A
    // valid one replaces it without a fade, and the view number remains 5 because the overlays all
    // belong to that view.
    SceneObject* overlay = ByLetter(UpRiLe, KagamiUraImage02, KagamiUraImage03, KagamiUraImage04);
    if (!overlay) return;
    HideAll({KagamiUraImage02, KagamiUraImage03, KagamiUraImage04});
    Show(overlay);
}

void GreenScript::UpUpImageButtonClick(const std::string& UpRiLe) {
    SceneObject* closeUp = ByLetter(UpRiLe, UraUpImage, UraRightImage, UraLeftImage);
    if (!closeUp) return;
    GradationTrueBlack();
    HideAll({KagamiUraImage01, KagamiUraImage02});
    // View 5 runs without the back button, but the close-up needs it as its way out. Case 6 hides
    // it again on the return to view 5.
    Show(GreenBackButton);
    // The test keeps the save to the first close-up; later ones find the flag set and write
    // nothing.
    if (ItemState::StarHintMita == 0) Milestone(Prefs()).Set(ItemState::StarHintMita, 1).Flush();
    Show(closeUp);
    GreenBasho = 6;
}

void GreenScript::LightOnDaiUpButtonClick01() {
    GradationTrueGray();
    Hide(InImageC03);
    Show(LightOnDaiUpImage01);
    GreenBasho = 7;
}

// Nothing records the opening: the stand is closed again on the next visit.
void GreenScript::DaiOpenButtonClick() {
    StartAnimation(GreenCover, GreenAnimeObject01, GreenAnimator01, "DaiOpen");
    // GreenBasho stays at 7 for both the closed and the open picture, so case 7 hides the two
    // together and leads to view 3 from either.
    Hide(LightOnDaiUpImage01);
    Show(LightOnDaiUpImage02);
}

void GreenScript::DaiPnelUpButtonClick() {
    GradationTrueGray();
    Hide(LightOnDaiUpImage02);
    // Starts with LightOnDaiUpImage03 even if the panel was solved earlier; OkButtonClick01 then
    // opens it without asking for the answer again. The way back leads to the open stand, not the
    // closed one.
    Show(LightOnDaiUpImage03);
    GreenBasho = 11;
}

// The first of two steps towards the pillar. They unwind one at a time: 13 goes back to 12, and 12
// to view 3.
void GreenScript::HasiraUpButtonClick01() {
    GradationTrueGray();
    Hide(InImageD03);
    Show(HasiraImage01);
    GreenBasho = 12;
}

void GreenScript::HasiraUpButtonClick02() {
    GradationTrueGray();
    Hide(HasiraImage01);
    Show(HasiraImage02);
    GreenBasho = 13;
}

// The walk around the pillar has no back button: its own taps lead on or to the front.
void GreenScript::HasiraRightButtonClick() {
    GradationTrueGray();
    // The right side can be reached from view 3, from the pillar close-up or from behind, so the
    // pictures of all three are hidden. HasiraLeftButtonClick does the same for the other side.
    HideAll({InImageD03, HasiraImage01, HasiraBackImage01, GreenBackButton});
    Show(HasiraRightImage01);
    GreenBasho = 14;
}

void GreenScript::HasiraLeftButtonClick() {
    GradationTrueGray();
    HideAll({InImageD03, HasiraImage01, HasiraBackImage01, GreenBackButton});
    Show(HasiraLeftImage01);
    GreenBasho = 16;
}

void GreenScript::HasiraBackButtonClick01() {
    GradationTrueGray();
    // Either side leads to the same back view 15, so both side pictures are hidden without asking
    // which way the player walked.
    HideAll({HasiraRightImage01, HasiraLeftImage01});
    Show(HasiraBackImage01);
    GreenBasho = 15;
}

void GreenScript::HasiraBackButtonClick02() {
    GradationTrueGray();
    Hide(HasiraBackImage01);
    Show(HasiraBackImage02);
    // The close-up of the back is the one stop on this walk with a back button, since case 17
    // knows the way from here to view 15.
    Show(GreenBackButton);
    GreenBasho = 17;
}

// Ends the walk from either side in view 3 and restores the back button that the side views took
// away. InImageD03 is named directly because the walk is entered from the D picture or its
// close-up.
void GreenScript::HasiraFrontButtonClick() {
    GradationTrueGray();
    HideAll({HasiraRightImage01, HasiraLeftImage01});
    Show(InImageD03);
    Show(GreenBackButton);
    GreenBasho = 3;
}

// ---- Back ----

void GreenScript::GreenBackButtonClick() {
    // The fade is chosen while GreenBasho still holds the view being left; the switch below
    // replaces it.
    if (GreenBasho == 1)
        GradationTrueBlack();
    else
        GradationChoice();
    switch (GreenBasho) {
        case 1:
            HideViewsOf(1);
            Hide(GreenBackButton);
            GreenBasho = 0;
            break;
        case 2:
            HideViewsOf(2);
            Show(View1());
            GreenBasho = 1;
            break;
        case 3:
            HideViewsOf(3);
            Show(View2());
            GreenBasho = 2;
            break;
        case 4:
            HideAll({KagamiImage, JyabaraObject, DaiUpImage02});
            // JabaraHantei sets JyabaraOwaru while the player is still in view 4, so the picture
            // to return to may differ from the one that was left: A before the puzzle is solved, B
            // after.
            Show(ItemState::JyabaraOwaru == 0 ? InImageA03 : InImageB03);
            Show(DaiUpImage01);
            // A sequence that was begun and not finished is dropped on leaving, so the next visit
            // starts with no letters, no button down and the bellows pushed in.
            ResetBellows();
            GreenBasho = 3;
            break;
        case 5:
            GradationTrueBlack();
            HideAll({KagamiUraImage01, KagamiUraImage02, KagamiUraImage03, KagamiUraImage04});
            Show(InImageB03);
            Show(GreenBackButton);
            GreenBasho = 3;
            break;
        case 6:
            // The back button goes too, because view 5 is left by its own tap area.
            HideAll({UraUpImage, UraRightImage, UraLeftImage, GreenBackButton});
            Show(KagamiUraImage01);
            GreenBasho = 5;
            break;
        case 7:
            HideAll({LightOnDaiUpImage01, LightOnDaiUpImage02});
            Show(InImageC03);
            GreenBasho = 3;
            break;
        case 8:
        case 9:
            HideAll({KabeUpUpImage, KabeUpLeftImage, KabeUpRightImage, KabeUpUnderImage});
            // GreenBasho must still be 8 or 9 here, so the picture is shown before the number is
            // replaced. Coming from 9 with HasiraDeru at 0 shows InImageC02, and the next line
            // sets view 2.
            Show(GreenBasho == 8 ? LitVariantOf(InImageC01, InImageD01)
                                 : LitVariantOf(InImageC02, InImageD02));
            GreenBasho = GreenBasho == 8 ? 1 : 2;
            break;
        case 10:
            Hide(UpHoleImage);
            Show(LitVariantOf(InImageC03, InImageD03));
            GreenBasho = 3;
            break;
        case 11:
            // The panel may be on its closed or its opened picture, so both are hidden. The stand
            // behind it is shown open, as it was when the panel was entered.
            HideAll({LightOnDaiUpImage03, LightOnDaiUpImage04});
            Show(LightOnDaiUpImage02);
            GreenBasho = 7;
            break;
        case 12:
            Hide(HasiraImage01);
            Show(InImageD03);
            GreenBasho = 3;
            break;
        case 13:
            Hide(HasiraImage02);
            Show(HasiraImage01);
            GreenBasho = 12;
            break;
        case 17:
            HideAll({HasiraBackImage02, GreenBackButton});
            Show(HasiraBackImage01);
            // Letters tapped on this visit do not carry over to the next one, so the answer must
            // be given within a single stay in view 17.
            HasiraUraString.clear();
            GreenBasho = 15;
            break;
        default:  // views without a way back (14, 15, 16) and the hall
            break;
    }
}

// ---- The bellows ----

// At most one stand button is down; pressing the one that is down releases it and leaves "O".
void GreenScript::PressStandButton(int button) {
    struct StandButton {
        // A reference, so writing through the table changes DaiNunber01 to DaiNunber03 themselves.
        // This is also why the const access below can still assign to pressed.
        int& pressed;
        UiRect* strip;
        const std::string letter;
    };
    const std::array<StandButton, 3> buttons{{{DaiNunber01, GreenRectObject01, "A"},
                                              {DaiNunber02, GreenRectObject02, "B"},
                                              {DaiNunber03, GreenRectObject03, "C"}}};
    // Guards the index below; a number outside 0 to 2 changes nothing.
    if (!InRange(button, buttons)) return;
    const StandButton& tapped = buttons[static_cast<std::size_t>(button)];
    if (tapped.pressed == 1) {
        tapped.pressed = 0;
        MoveTo(tapped.strip, 0, 0);
        // Releasing leaves a letter of its own instead of an empty string, so moves made after a
        // release differ from moves made before any button was touched, which carry no letter at
        // all.
        ButtonJyabaraString = kReleased;
        JyabaraABC = 0;
    } else {
        tapped.pressed = 1;
        MoveTo(tapped.strip, kStandButtonPressed, 0);
        ButtonJyabaraString = tapped.letter;
        // One higher than the index, as 0 stands for no button down. Tapping button 1 sets
        // DaiNunber02 to 1, the letter to "B" and JyabaraABC to 2.
        JyabaraABC = button + 1;
    }
    // The entries are compared by address to skip the tapped one. The others are released without
    // touching the letter or JyabaraABC, which already describe the tapped button.
    for (const StandButton& other : buttons) {
        if (&other == &tapped) continue;
        other.pressed = 0;
        MoveTo(other.strip, 0, 0);
    }
}

// Every move appends the button letter and "U" for a pull or "D" for a push; pushes are checked.
void GreenScript::JyabaraButtonClick() {
    Show(GreenCover);
    Show(GreenAnimeObject01);
    // JyabaraNunber is 1 while the bellows is pulled out, so taps alternate between pull and push.
    // It has to change together with the two DaiUpImage pictures, or the screen and the recorded
    // letters drift apart.
    if (JyabaraNunber == 1) {
        Fire(GreenAnimator01, "Push");
        Show(DaiUpImage01);
        Hide(DaiUpImage02);
        JyabaraNunber = 0;
        // The move is appended before the check, so the push just made can complete the answer.
        // With button A down, a pull and a push add "AUAD"; right after a reset, with no letter
        // set, they add just "UD".
        JyabaraString += ButtonJyabaraString + "D";
        JabaraHantei();
    } else {
        Fire(GreenAnimator01, "Pull");
        Hide(DaiUpImage01);
        Show(DaiUpImage02);
        JyabaraNunber = 1;
        JyabaraString += ButtonJyabaraString + "U";
    }
}

// Counts only once the opened paper has been had; only the last sixteen letters count.
void GreenScript::JabaraHantei() {
    // The moves are recorded even while this turns them away. A right sequence played too early
    // has to be played again, because the check looks at the end of the string and later moves
    // push it away from there.
    if (ItemState::PaperToru02 == 0) return;
    if (!EndsWith(JyabaraString, JyabaraStringAnswer)) return;
    // The second cover stays up until JabaraHantei02 takes it down after the delay. That method is
    // called by its name as a string, so a rename has to reach this line and the Op entry in
    // Type() as well.
    Show(GreenCover02);
    Invoke("JabaraHantei02", 2.0f);
    // Saved before the delayed clip runs, so the solved state does not depend on the player
    // staying until JabaraHantei02.
    Milestone(Prefs())
        .Set(ItemState::JyabaraToru, 1)
        .Set(ItemState::JyabaraOwaru, 1)
        .Set(ItemState::PaperToru02, 4)
        .Flush();
}

// The bellows goes into slot 3 and the mirror takes its place on the stand.
void GreenScript::JabaraHantei02() {
    Hide(GreenCover02);
    StartAnimation(GreenCover, GreenAnimeObject01, GreenAnimator01, "JyabaraToru");
    Hide(JyabaraObject);
    Show(KagamiImage);
}

// Resets the counters, the strips and both strings together, since each describes the same
// sequence of moves. The DaiUpImage pictures are not touched here; the back move from view 4 sets
// them beside this call.
void GreenScript::ResetBellows() {
    DaiNunber01 = DaiNunber02 = DaiNunber03 = 0;
    JyabaraABC = 0;
    JyabaraNunber = 0;
    for (UiRect* strip : {GreenRectObject01, GreenRectObject02, GreenRectObject03})
        MoveTo(strip, 0, 0);
    ButtonJyabaraString.clear();
    JyabaraString.clear();
}

// ---- The panel ----

// On a dial instance: this instance's strip is the tapped dial's.
void GreenScript::PanelButtonClick(int Pnun) {
    // Checked first, because the index is used for both PanelNunber and PanelX.
    if (!InRange(Pnun, PanelNunber)) return;
    const auto i = static_cast<std::size_t>(Pnun);
    StepDial(PanelNunber[i], PanelX[i], kPanelFaces, kPanelStep);
    // The offset is read after StepDial has run, so the strip shows the same face that the stored
    // number now stands for.
    MoveTo(GreenRectObject01, static_cast<float>(PanelX[i]), 0);
}

// Counts only after both clues have been seen; once solved, it opens at once for other dials
// and waits again for the answer.
void GreenScript::OkButtonClick01() {
    if (ItemState::PanelHintMitaWhitBord == 1 && ItemState::PanelHintMitaKakera == 1 &&
        PanelHikaku()) {
        Show(GreenCover);
        // Saved as soon as the answer is accepted; the picture changes only when OkButtonClick02
        // runs after the delay. The cover shown above is taken away there.
        Milestone(Prefs()).Set(ItemState::LightOnDaiPanelOwaru, 1).Flush();
        Invoke("OkButtonClick02", 1.5f);
    } else if (ItemState::LightOnDaiPanelOwaru == 1) {
        // Reached when a clue flag is missing or the dials are off the answer, but the panel was
        // solved before. No cover and no delay are needed, so the method is called directly.
        OkButtonClick02();
    }
}

// Compares the whole row in one go, so every dial must match at its own place; the right numbers
// in another order do not count.
bool GreenScript::PanelHikaku() const {
    return PanelNunber == PanelNunberAnswer;
}

void GreenScript::OkButtonClick02() {
    Hide(GreenCover);
    Hide(LightOnDaiUpImage03);
    Show(LightOnDaiUpImage04);
    // The button appears only while GakufuToru is 0, so opening the panel again does not offer the
    // item a second time.
    if (ItemState::GakufuToru == 0) Show(GakufuButton);
}

// ---- The pillar ----

void GreenScript::HasiraUraButtonClick(const std::string& HuraString) {
    // Appended before the tests, so letters are collected even when the puzzle is already solved.
    // Only the end of the string is compared, so wrong letters at the start do no harm and the
    // player can simply go on tapping.
    HasiraUraString += HuraString;
    if (ItemState::YellowMawaru != 0) return;
    if (!EndsWith(HasiraUraString, HasiraUraStringAnswer)) return;
    StartAnimation(GreenCover, GreenAnimeObject01, GreenAnimator01, "YellowMawaru");
    // Also serves as the lock: the test above returns on later taps, so the clip and the save
    // happen once.
    Milestone(Prefs()).Set(ItemState::YellowMawaru, 1).Flush();
}

// On a switch instance: toggles between state 0 and 1; once the letters are solved, every tap
// that leaves the row on its answer ends the game with the closing fade.
void GreenScript::HasiraButtonClick(int Hnun) {
    if (!InRange(Hnun, HasiraNun)) return;
    const auto i = static_cast<std::size_t>(Hnun);
    // Counts up and wraps at 2. From 0 the switch goes to 1 with offset -90; from 1 it reaches 2,
    // and the branch below puts both number and offset back to 0.
    HasiraNun[i] += 1;
    HasiraX[i] = kSwitchOn;
    if (HasiraNun[i] == 2) {
        HasiraNun[i] = 0;
        HasiraX[i] = 0;
    }
    MoveTo(GreenRectObject01, static_cast<float>(HasiraX[i]), 0);
    // Checked only on a tap. If the row already stood on its answer when YellowMawaru was set,
    // nothing happens until a switch is moved away and back again.
    if (ItemState::YellowMawaru == 1 && Hikaku()) {
        Show(GreenCover);
        // The fade object is shown before its animator gets the trigger. The cover above is not
        // hidden again in this method, so it stays over the room while the closing fade runs.
        Show(GreenGradAnimeObject);
        Fire(GreenGradAnimator01, "EndGrad");
        Milestone(Prefs()).Set(ItemState::HasiraOwaru, 1).Flush();
    }
}

bool GreenScript::Hikaku() const {
    return HasiraNun == HasiraNunAnswer;
}

const ComponentType& GreenScript::Type() {
    using S = GreenScript;
    // Built on the first call and kept from then on. The ranges given to Accepts repeat the limits
    // of the handlers, such as 0 to 7 for the eight walls in KabeUpButtonClick, so a change to one
    // has to be made in the other. JabaraHantei02 and OkButtonClick02 need their entries under
    // exactly these names, because Invoke is given the same strings.
    static const ComponentType type =
        ComponentType::Of<S>("GreenScript")
            .Field("InImageA01", &S::InImageA01)
            .Field("InImageA02", &S::InImageA02)
            .Field("InImageA03", &S::InImageA03)
            .Field("InImageB01", &S::InImageB01)
            .Field("InImageB02", &S::InImageB02)
            .Field("InImageB03", &S::InImageB03)
            .Field("InImageC01", &S::InImageC01)
            .Field("InImageC02", &S::InImageC02)
            .Field("InImageC03", &S::InImageC03)
            .Field("InImageD01", &S::InImageD01)
            .Field("InImageD02", &S::InImageD02)
            .Field("InImageD03", &S::InImageD03)
            .Field("JyabaraObject", &S::JyabaraObject)
            .Field("DaiUpImage01", &S::DaiUpImage01)
            .Field("DaiUpImage02", &S::DaiUpImage02)
            .Field("KagamiImage", &S::KagamiImage)
            .Field("KagamiUraImage01", &S::KagamiUraImage01)
            .Field("KagamiUraImage02", &S::KagamiUraImage02)
            .Field("KagamiUraImage03", &S::KagamiUraImage03)
            .Field("KagamiUraImage04", &S::KagamiUraImage04)
            .Field("UraUpImage", &S::UraUpImage)
            .Field("UraRightImage", &S::UraRightImage)
            .Field("UraLeftImage", &S::UraLeftImage)
            .Field("KabeUpUpImage", &S::KabeUpUpImage)
            .Field("KabeUpRightImage", &S::KabeUpRightImage)
            .Field("KabeUpLeftImage", &S::KabeUpLeftImage)
            .Field("KabeUpUnderImage", &S::KabeUpUnderImage)
            .Field("UpHoleImage", &S::UpHoleImage)
            .Field("LightOnDaiUpImage01", &S::LightOnDaiUpImage01)
            .Field("LightOnDaiUpImage02", &S::LightOnDaiUpImage02)
            .Field("LightOnDaiUpImage03", &S::LightOnDaiUpImage03)
            .Field("LightOnDaiUpImage04", &S::LightOnDaiUpImage04)
            .Field("GakufuButton", &S::GakufuButton)
            .Field("HasiraImage01", &S::HasiraImage01)
            .Field("HasiraImage02", &S::HasiraImage02)
            .Field("HasiraRightImage01", &S::HasiraRightImage01)
            .Field("HasiraLeftImage01", &S::HasiraLeftImage01)
            .Field("HasiraBackImage01", &S::HasiraBackImage01)
            .Field("HasiraBackImage02", &S::HasiraBackImage02)
            .Field("GreenBackButton", &S::GreenBackButton)
            .Field("GreenOtoObject01", &S::GreenOtoObject01)
            .Field("GreenOtoObject02", &S::GreenOtoObject02)
            .Field("GreenCover", &S::GreenCover)
            .Field("GreenCover02", &S::GreenCover02)
            .Field("GreenAnimeObject01", &S::GreenAnimeObject01)
            .Field("GreenGradAnimeObject", &S::GreenGradAnimeObject)
            .Field("GreenAnimator01", &S::GreenAnimator01)
            .Field("GreenGradAnimator01", &S::GreenGradAnimator01)
            .Field("GreenRectObject01", &S::GreenRectObject01)
            .Field("GreenRectObject02", &S::GreenRectObject02)
            .Field("GreenRectObject03", &S::GreenRectObject03)
            .Op("InGreenClick", &S::InGreenClick)
            .Op("InButtonClick01", &S::InButtonClick01)
            .Op("InButtonClick02", &S::InButtonClick02)
            .Op("KabeUpButtonClick", &S::KabeUpButtonClick)
            .Accepts(0, 7)
            .Op("UpHoleButtonClick", &S::UpHoleButtonClick)
            .Op("DaiUpButtonClick01", &S::DaiUpButtonClick01)
            .Op("DaiUpButtonClick02", &S::DaiUpButtonClick02)
            .Op("UraUpImageButtonClick", &S::UraUpImageButtonClick)
            .Accepts({"U", "R", "L"})
            .Op("UpUpImageButtonClick", &S::UpUpImageButtonClick)
            .Accepts({"U", "R", "L"})
            .Op("LightOnDaiUpButtonClick01", &S::LightOnDaiUpButtonClick01)
            .Op("DaiOpenButtonClick", &S::DaiOpenButtonClick)
            .Op("DaiPnelUpButtonClick", &S::DaiPnelUpButtonClick)
            .Op("HasiraUpButtonClick01", &S::HasiraUpButtonClick01)
            .Op("HasiraUpButtonClick02", &S::HasiraUpButtonClick02)
            .Op("HasiraRightButtonClick", &S::HasiraRightButtonClick)
            .Op("HasiraLeftButtonClick", &S::HasiraLeftButtonClick)
            .Op("HasiraBackButtonClick01", &S::HasiraBackButtonClick01)
            .Op("HasiraBackButtonClick02", &S::HasiraBackButtonClick02)
            .Op("HasiraFrontButtonClick", &S::HasiraFrontButtonClick)
            .Op("GreenBackButtonClick", &S::GreenBackButtonClick)
            .Op("GradationTrueBlack", &S::GradationTrueBlack)
            .Op("GradationTrueBlackShort", &S::GradationTrueBlackShort)
            .Op("GradationTrueGray", &S::GradationTrueGray)
            .Op("GradationChoice", &S::GradationChoice)
            .Op("DaiButtonClick01", &S::DaiButtonClick01)
            .Op("DaiButtonClick02", &S::DaiButtonClick02)
            .Op("DaiButtonClick03", &S::DaiButtonClick03)
            .Op("JyabaraButtonClick", &S::JyabaraButtonClick)
            .Op("JabaraHantei", &S::JabaraHantei)
            .Op("JabaraHantei02", &S::JabaraHantei02)
            .Op("PanelButtonClick", &S::PanelButtonClick)
            .Accepts(0, 4)
            .Op("OkButtonClick01", &S::OkButtonClick01)
            .Op("OkButtonClick02", &S::OkButtonClick02)
            .Op("HasiraUraButtonClick", &S::HasiraUraButtonClick)
            .Accepts({"A", "B", "C", "D"})
            .Op("HasiraButtonClick", &S::HasiraButtonClick)
            .Accepts(0, 7)
            .Shared(GreenState::Shared());
    return type;
}

}  // namespace fd::game
