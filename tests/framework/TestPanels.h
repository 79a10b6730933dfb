/*
 * Supplies panel types, tagged data and a hook for tests that follow panels through their life. A
 * panel turns its data into a tag, adds a line to the journal and then calls the hook, so the
 * order of calls across several panels can be read from one list. The journal and the hook are
 * function statics that live as long as the process, so a test has to clear what an earlier one
 * may have left in them.
 */
#pragma once
// Panels for the manager's tests: each records what it was given in one
// journal ("PanelA.Init:tag", "PanelA.OnShow:tag", "PanelA.OnHide").
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/data/ComponentRegistry.h"
#include "framework/panel/UIElement.h"
#include "framework/panel/UIPanel.h"

namespace frameworktest {

// Being a static in an inline function, the journal is one object for all source files that
// include this header.
inline std::vector<std::string>& PanelJournal() {
    static std::vector<std::string> journal;
    return journal;
}

struct TagData : UIPanelData {
    explicit TagData(std::string value) : tag(std::move(value)) {}
    std::string tag;
};

class RecordingPanel;
// Called by every test panel at "Init", "RegisterUIEvent" and "OnShow" (after
// its journal line), so a test can act from inside a panel's own calls.
using PanelStepHook = std::function<void(const std::string& step, RecordingPanel& panel)>;
inline PanelStepHook& PanelHook() {
    static PanelStepHook hook;
    return hook;
}

inline UIDataPtr Tag(const std::string& tag) { return std::make_shared<TagData>(tag); }

// Keeps three cases apart: no data gives "null", TagData gives its tag, and data of another type
// gives "other".
inline std::string TagOf(const UIDataPtr& data) {
    if (!data) return "null";
    auto tagged = DataAs<TagData>(data);
    return tagged ? tagged->tag : "other";
}

class RecordingPanel : public UIPanel {
public:
    int inits = 0;
    int shows = 0;
    // Stays "none" until the first OnShow, which differs from "null", the mark of a panel shown
    // without data.
    std::string lastData = "none";

    // The bus handlers the panel registered through RegisterEvent hear these.
    template <EventIdType E>
    void Listen(E id, OnEvent handler) {
        RegisterEvent(id, handler);
    }

protected:
    void InitUI(const UIDataPtr& data) override {
        ++inits;
        PanelJournal().push_back(name() + ".Init:" + TagOf(data));
        Tell("Init");
    }
    void RegisterUIEvent() override { Tell("RegisterUIEvent"); }
    // The counter, lastData and the journal are updated before the hook runs, so a hook called at
    // "OnShow" already sees this showing.
    void OnShow(const UIDataPtr& data) override {
        UIPanel::OnShow(data);
        ++shows;
        lastData = TagOf(data);
        PanelJournal().push_back(name() + ".OnShow:" + lastData);
        Tell("OnShow");
    }

private:
    void Tell(const std::string& step) {
        // Calls a copy of the hook, so a hook that replaces or clears PanelHook() during its own
        // call does not destroy the function being run.
        if (const PanelStepHook hook = PanelHook()) hook(step, *this);
    }
};

// Each name becomes a separate class with the same behaviour, so lookups by type can tell the
// panels apart.
#define FRAMEWORK_TEST_PANEL(Name) \
    class Name : public RecordingPanel {};
FRAMEWORK_TEST_PANEL(PanelA)
FRAMEWORK_TEST_PANEL(PanelB)
FRAMEWORK_TEST_PANEL(PanelC)
FRAMEWORK_TEST_PANEL(PanelD)
FRAMEWORK_TEST_PANEL(DialogA)
FRAMEWORK_TEST_PANEL(DialogB)
FRAMEWORK_TEST_PANEL(TopX)
FRAMEWORK_TEST_PANEL(TopY)
FRAMEWORK_TEST_PANEL(GuidePanel)
FRAMEWORK_TEST_PANEL(Level3Panel)
#undef FRAMEWORK_TEST_PANEL

class TestElement : public UIElement {
public:
    std::string ComponentName() const override { return "TestElement"; }
};

// Ties each name to its class in the component registry. PanelD has a class above but no entry
// here.
inline void RegisterTestPanels() {
    engine::ComponentRegistry::Register<PanelA>("PanelA");
    engine::ComponentRegistry::Register<PanelB>("PanelB");
    engine::ComponentRegistry::Register<PanelC>("PanelC");
    engine::ComponentRegistry::Register<DialogA>("DialogA");
    engine::ComponentRegistry::Register<DialogB>("DialogB");
    engine::ComponentRegistry::Register<TopX>("TopX");
    engine::ComponentRegistry::Register<TopY>("TopY");
    engine::ComponentRegistry::Register<GuidePanel>("GuidePanel");
    engine::ComponentRegistry::Register<Level3Panel>("Level3Panel");
}

}  // namespace frameworktest
