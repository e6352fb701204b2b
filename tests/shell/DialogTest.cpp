/*
 * Creates the shared Dialog from its template, shows each kind of message, taps its buttons and
 * checks the texts, the fades and the answers given to callbacks. Tap sends a press and a release
 * through the event system, and Settle runs frames until a fade is over. Because hiding takes
 * time, tests look at the dialog both right after a tap, while it fades, and after settling. The
 * last tests cover a second dialog and the way the Escape key reaches an IBackable component.
 */
#include <optional>

#include "../platform/ui/UiFixture.h"
#include "model/AppSettings.h"
#include "platform/ui/BackKey.h"
#include "platform/ui/UiTweening.h"
#include "scenes/DialogLayout.h"
#include "scenes/StartupObjects.h"
#include "shell/BackSupport.h"
#include "shell/Dialog.h"
#include "shell/IBackable.h"

namespace cvx {
namespace {

class DialogTest : public test::UiTest {
protected:
    DialogTest() : events(MakeEventSystem()) {
        // The templates have to be registered before the next line can create the dialog from one
        // of them.
        layouts::RegisterTemplates();
        engine().Instantiate(layouts::kDialogTemplate, nullptr);
        dialog = &Dialog::instance();
        Frame();
    }
    void Tap(const Ref<ImageButton>& button) {
        // A failed ASSERT returns from Tap alone; the calling test carries on.
        ASSERT_TRUE(button);
        // Brings the layout up to date first, as the point to press is read from the button's
        // rectangle.
        Canvas::ForceUpdateCanvases();
        const Rect r = test::WorldRect(*button->gameObject().GetComponent<RectTransform>());
        // Press and release use the one rectangle read above, so they hit the same point even if
        // the button moves in between. The two frames run here are also time in which a fade goes
        // on.
        events->InjectPointerDown(r.center());
        Frame();
        events->InjectPointerUp(r.center());
        Frame();
    }
    void FramesFor(float seconds) {
        // Part of a frame counts as a whole one, so the run is not cut short of the time asked
        // for.
        for (float t = 0; t < seconds; t += 1.0f / 60) Frame();
    }
    // The extra 0.1 s, about six frames, carries the run past the end of the fade.
    void Settle() { FramesFor(AppSettings::animationsDuration + 0.1f); }
    // The reference is tested first because it turns false once its button is destroyed. An
    // inactive parent also counts as not shown.
    static bool Shown(const Ref<ImageButton>& b) { return b && b->gameObject().activeInHierarchy(); }
    float alpha() const { return dialog->m_group->alpha(); }
    // Both halves are needed: a running tween alone could be the fade-in, and a group that takes
    // no input could already be hidden.
    bool fadingOut() const { return UiTweening::IsTweening(*dialog->m_group) && !dialog->m_group->interactable(); }

    EventSystem* events;
    Dialog* dialog;
};

TEST_F(DialogTest, EveryKindShowsItsTextsAndButtons) {
    EXPECT_FALSE(dialog->isVisible());  // hidden from creation
    struct Case {
        const char* name;
        std::function<void(Dialog&)> show;
        const char* message;
        bool detail, cancel, confirm, destruct;
        const char* title;  // of the shown confirm or destructive button
    };
    // The rows run in order on one dialog with no hide between them, so each also checks that the
    // buttons of the kind before it are gone: "destructive" must drop the confirm button that
    // "confirm" showed. In the "error" row the message is the fixed term ERROR, and the detail is
    // shown as well.
    const Case cases[] = {
        {"progress", [](Dialog& d) { d.ShowProgressMessage("EXPORTING_PROJECT"); }, "EXPORTING_PROJECT", false, true,
         false, false, nullptr},
        {"ok without detail", [](Dialog& d) { d.ShowOkMessage("MOVIE_SAVED_TO_GALLERY", std::nullopt); },
         "MOVIE_SAVED_TO_GALLERY", false, false, true, false, "OK"},
        {"ok with empty detail", [](Dialog& d) { d.ShowOkMessage("EXPORTING_FAILED", ""); }, "EXPORTING_FAILED", false,
         false, true, false, "OK"},
        {"ok with detail", [](Dialog& d) { d.ShowOkMessage("ERROR", "disk full"); }, "ERROR", true, false, true, false,
         "OK"},
        {"error", [](Dialog& d) { d.ShowErrorMessage("EXPORT_NOT_SUPPORTED"); }, "ERROR", true, false, true, false, "OK"},
        {"confirm", [](Dialog& d) { d.ShowConfirmChoiceMessage("DELETE_DIALOG_TEXT", "YES", false, {}); },
         "DELETE_DIALOG_TEXT", false, true, true, false, "YES"},
        {"destructive", [](Dialog& d) { d.ShowConfirmChoiceMessage("DELETE_DIALOG_TEXT", "DELETE_ACTION", true, {}); },
         "DELETE_DIALOG_TEXT", false, true, false, true, "DELETE_ACTION"},
        {"confirm without text", [](Dialog& d) { d.ShowConfirmChoiceMessage("DELETE_DIALOG_TEXT", "", true, {}); },
         "DELETE_DIALOG_TEXT", false, true, false, false, nullptr},
        {"choices", [](Dialog& d) { d.ShowMultipleChoiceMessage("EXPORT_AS", {}, {}); }, "EXPORT_AS", false, true,
         false, false, nullptr},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, which would otherwise give just the shared
        // line below.
        SCOPED_TRACE(c.name);
        c.show(*dialog);
        Settle();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FLOAT_EQ(alpha(), 1);
        EXPECT_FLOAT_EQ(dialog->_content->localScale().x, 1);  // the show curve ends at full size
        EXPECT_EQ(dialog->m_message->term(), c.message);
        EXPECT_EQ(dialog->m_detailMessage->gameObject().activeSelf(), c.detail);
        EXPECT_EQ(Shown(dialog->m_cancelButton), c.cancel);
        EXPECT_EQ(Shown(dialog->m_confirmButton), c.confirm);
        EXPECT_EQ(Shown(dialog->m_destructButton), c.destruct);
        // A null title marks the rows that show neither a confirm nor a destructive button, so
        // there is no text to compare.
        if (c.title) {
            EXPECT_EQ((c.destruct ? dialog->m_destructButton : dialog->m_confirmButton)->m_text->term(), c.title);
        }
    }
}

TEST_F(DialogTest, ConfirmAndCancelHideFirstAndACallbackMayShowTheNextDialog) {
    std::vector<std::string> answers;
    // The fade-out has begun by the time the callback runs, so the show inside it comes last and
    // wins. A hide that followed the callback would take the new message away.
    dialog->ShowConfirmChoiceMessage("DELETE_DIALOG_TEXT", "DELETE_ACTION", true, [&](bool confirmed) {
        answers.push_back(std::string(confirmed ? "yes" : "no") + (fadingOut() ? " while fading" : ""));
        dialog->ShowProgressMessage("EXPORTING_PROJECT");
    });
    Settle();
    Tap(dialog->m_destructButton);
    EXPECT_EQ(answers, std::vector<std::string>{"yes while fading"});
    Settle();
    EXPECT_TRUE(dialog->isVisible());  // the confirm's fade-out was cancelled by the new show
    EXPECT_FLOAT_EQ(alpha(), 1);
    EXPECT_EQ(dialog->m_message->term(), "EXPORTING_PROJECT");

    // Cancel on the progress note only hides it.
    Tap(dialog->m_cancelButton);
    // Still one answer: the callback of the confirm dialog is not called again by a later dialog's
    // cancel button.
    EXPECT_EQ(answers.size(), 1u);
    Settle();
    EXPECT_FALSE(dialog->isVisible());

    dialog->ShowConfirmChoiceMessage("DELETE_DIALOG_TEXT", "YES", false, [&](bool c) { answers.push_back(c ? "yes" : "no"); });
    Settle();
    Tap(dialog->m_cancelButton);
    EXPECT_EQ(answers.back(), "no");
}

TEST_F(DialogTest, FadingOutCountsAsVisibleAndAShowBringsItBack) {
    int answers = 0;
    dialog->ShowConfirmChoiceMessage("DELETE_DIALOG_TEXT", "YES", false, [&](bool) { ++answers; });
    Settle();
    Tap(dialog->m_confirmButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_LT(alpha(), 1);
    Tap(dialog->m_confirmButton);  // a second tap while it fades answers nothing
    EXPECT_EQ(answers, 1);
    dialog->ShowOkMessage("EXPORT_SUCCESS", std::nullopt);
    // Read before another frame runs, so this is the level at which the show takes over from the
    // fade-out. A show that began again from 0 would drop below it.
    const float from = alpha();
    // The taps take a few frames, and the fade must not have finished in them: from 0 the next
    // check could not tell a resumed fade from a new one.
    ASSERT_GT(from, 0);
    Frame();
    EXPECT_GT(alpha(), from);  // fades back from where it was
    Settle();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FLOAT_EQ(alpha(), 1);

    dialog->Hide();
    // Stops about three frames before the fade ends, to check that the dialog counts as visible
    // nearly to the last.
    FramesFor(AppSettings::animationsDuration - 0.05f);
    EXPECT_TRUE(dialog->isVisible());
    Settle();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FLOAT_EQ(alpha(), 0);
}

TEST_F(DialogTest, ChoicesAreCopiesOfTheConfirmButtonAnsweringCallbackFirst) {
    std::vector<std::string> log;
    dialog->ShowMultipleChoiceMessage("EXPORT_AS", {"MOVIE", "GIF", "FULL_PROJECT"}, [&](int i) {
        // Records the state at the time of the answer. Unlike confirm, a choice answers before the
        // dialog starts to hide.
        log.push_back(std::to_string(i) + (fadingOut() ? " while fading" : " while shown"));
    });
    Settle();
    // A reference to the dialog's own list, not a copy, so its contents change with the next show.
    const auto& choices = dialog->choiceButtons();
    ASSERT_EQ(choices.size(), 3u);
    GameObject* parent = dialog->m_confirmButton->gameObject().parent();
    const char* terms[] = {"MOVIE", "GIF", "FULL_PROJECT"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(choices[i]->gameObject().parent(), parent);
        // The copies have to be the last children, in the order of the list: with 8 children they
        // sit at 5, 6 and 7.
        EXPECT_EQ(choices[i]->gameObject().GetSiblingIndex(), static_cast<int>(parent->childCount() - 3 + i));
        EXPECT_TRUE(Shown(choices[i]));
        EXPECT_EQ(choices[i]->m_text->term(), terms[i]);
        EXPECT_EQ(choices[i]->onClick().size(), 1u);  // the answer alone: no click sound
    }
    EXPECT_FALSE(Shown(dialog->m_confirmButton));
    Tap(choices[1]);
    EXPECT_EQ(log, std::vector<std::string>{"1 while shown"});
    Settle();
    EXPECT_FALSE(dialog->isVisible());

    // The next dialog, of another kind, shows none of them, this very frame.
    const std::vector<Ref<ImageButton>> old = choices;
    // This call empties the list that choices refers to; old keeps its own references, so the
    // former buttons can still be looked at.
    dialog->ShowOkMessage("EXPORT_SUCCESS", std::nullopt);
    EXPECT_TRUE(dialog->choiceButtons().empty());
    // Removal has two stages: the buttons are hidden at once, but their objects last until the
    // frame ends.
    for (const auto& b : old) EXPECT_FALSE(Shown(b));
    Frame();
    for (const auto& b : old) EXPECT_FALSE(b);  // destroyed at the end of the frame
    EXPECT_EQ(dialog->m_confirmButton->m_text->term(), "OK");
}

TEST_F(DialogTest, AChoiceWhoseCallbackShowsProgressKeepsItOnScreen) {
    // Starts at -2 because -1 is the answer for cancel and 0 the first choice, so neither can be
    // mistaken for no answer.
    int chosen = -2;
    dialog->ShowMultipleChoiceMessage("EXPORT_AS", {"MOVIE", "GIF"}, [&](int i) {
        chosen = i;
        dialog->ShowProgressMessage("EXPORTING_PROJECT");  // as an export does
    });
    Settle();
    // Copied out of the list, as the show in the callback clears it.
    const Ref<ImageButton> movie = dialog->choiceButtons()[0];
    Tap(movie);
    EXPECT_EQ(chosen, 0);
    // The hide of a choice comes after its callback, and here the callback has already shown
    // something else. The long run gives a hide that wrongly went ahead time to finish.
    FramesFor(1.0f);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FLOAT_EQ(alpha(), 1);
    EXPECT_EQ(dialog->m_message->term(), "EXPORTING_PROJECT");
    EXPECT_FALSE(movie);  // the pressed button went with its dialog, safely after its click
    EXPECT_TRUE(Shown(dialog->m_cancelButton));
}

TEST_F(DialogTest, CancelOnChoicesAnswersMinusOneOnce) {
    std::vector<int> answers;
    dialog->ShowMultipleChoiceMessage("EXPORT_AS", {"MOVIE"}, [&](int i) { answers.push_back(i); });
    Settle();
    Tap(dialog->m_cancelButton);
    EXPECT_EQ(answers, std::vector<int>{-1});
    Settle();
    EXPECT_FALSE(dialog->isVisible());

    // An empty list: message and cancel only; a cancel that shows the next dialog keeps it.
    dialog->ShowMultipleChoiceMessage("EXPORT_AS", {}, [&](int i) {
        answers.push_back(i);
        dialog->ShowErrorMessage("EXPORT_NOT_SUPPORTED");
    });
    Settle();
    EXPECT_TRUE(dialog->choiceButtons().empty());
    Tap(dialog->m_cancelButton);
    Settle();
    // The second -1 comes from the empty list's cancel; the first callback has not been called
    // again.
    EXPECT_EQ(answers, (std::vector<int>{-1, -1}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->m_message->term(), "ERROR");

    // No callback at all: cancel just hides.
    dialog->ShowMultipleChoiceMessage("EXPORT_AS", {"GIF"}, {});
    Settle();
    Tap(dialog->m_cancelButton);
    Settle();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(DialogTest, ASecondDialogLeavesTheFirstInCharge) {
    GameObject* second = engine().Instantiate(layouts::kDialogTemplate, nullptr);
    Frame();
    EXPECT_EQ(&Dialog::instance(), dialog);
    // The object itself remains and can still be asked; just its Dialog component is gone.
    EXPECT_FALSE(second->GetComponent<Dialog>());  // removed at the end of the frame
}

// A screen's back handler that, like the app's screens, ignores the key
// while the dialog shows.
struct BackScreen : Component, IBackable {
    explicit BackScreen(std::string t) : tag(std::move(t)) {}
    void GoBack() override {
        // True during the fade-out too, so the key is ignored until the dialog is fully hidden.
        if (Dialog::instance().isVisible()) return;
        test::Journal().push_back(tag);
    }
    std::string tag;
};

TEST_F(DialogTest, TheBackKeyReachesTheFirstScreenHandlerUnlessTheDialogShows) {
    engine().Instantiate(layouts::kBackSupportTemplate, nullptr);
    GameObject* off = engine().activeScene().CreateGameObject("Off");
    off->AddComponent<BackScreen>("off");
    // Created ahead of the other handlers, so a search that counted inactive objects would find
    // this one first.
    off->SetActive(false);
    GameObject* screen = engine().activeScene().CreateGameObject("Screen");
    // The handler sits on a child while "later" is on a root of its own. Finding "first" therefore
    // needs a search that goes through one root's children before moving to the next root.
    screen->CreateChild("Panel")->AddComponent<BackScreen>("first");
    engine().activeScene().CreateGameObject("Later")->AddComponent<BackScreen>("later");
    engine().DontDestroyOnLoad(engine().activeScene().CreateGameObject("Persistent"));  // never searched
    Frame();
    // Drops whatever the setup journaled, so that the next check sees the key's effect alone.
    test::Take();

    events->InjectKey("Escape");
    Frame();
    EXPECT_EQ(test::Take(), std::vector<std::string>{"first"});
    EXPECT_FALSE(engine().quitRequested());

    dialog->ShowConfirmChoiceMessage("DELETE_DIALOG_TEXT", "YES", false, {});
    Settle();
    // Escape is sent twice, once with the dialog fully shown and once during its fade-out, and
    // neither may reach a screen.
    events->InjectKey("Escape");
    Frame();
    Tap(dialog->m_cancelButton);  // fading out: still visible
    events->InjectKey("Escape");
    Frame();
    EXPECT_TRUE(test::Take().empty());
    EXPECT_TRUE(dialog->isVisible());
    Settle();
    events->InjectKey("Escape");
    Frame();
    EXPECT_EQ(test::Take(), std::vector<std::string>{"first"});

    // No handler in the scene: nothing happens, and the app goes on.
    engine().Destroy(screen);
    for (GameObject* root : engine().activeScene().GetRootGameObjects())
        if (root->name() == "Later") engine().Destroy(root);
    // Destroy takes effect at the end of a frame, so one has to pass before the key is sent.
    Frame();
    events->InjectKey("Escape");
    Frame();
    EXPECT_TRUE(test::Take().empty());
    EXPECT_FALSE(engine().quitRequested());
    // The "off" handler is still in the scene, so null also shows that inactive ones are passed
    // over.
    EXPECT_EQ(BackSupport::FindBackHandler(), nullptr);
}

}  // namespace
}  // namespace cvx
