#pragma once
// The tutorial record: which tutorials are done. The completed ids live in
// the live state record's tutoialList and are saved with it.
#include "core/records/TutorialDetail.h"
#include "framework/singleton/MonoSingleton.h"

class TutorialSystem : public MonoSingleton<TutorialSystem> {
public:
    // Slot 4, read and kept; the completed tutorials are not read from it.
    TutorialDetail _TutorialDetail;

    void OnSingletonInit() override;

    // Whether the live state record lists the id (false before it exists).
    bool HasTutorialed(int id) const;
    // Adds the id and saves the state record once; nothing when it is listed.
    void CompleteTutorial(int id);
};
