#pragma once
// Stand-ins for the test scenes' camera effects: a post-processing switch on
// the main camera with the three effects of its profile, and a frame-rate
// counter that can cap the frame rate at 30. The desktop renderer draws no
// effects; the switches are what the scene tester flips and shows.
#include "engine/core/object/Component.h"

struct PostProcessProfile {
    bool bloom = true;
    bool colorGrading = true;
    bool vignette = true;
};

class PostProcessing : public engine::Component {
public:
    PostProcessProfile profile;

    void Deserialize(const engine::ComponentFields& fields) override;
};

class FPSCounter : public engine::Component {
public:
    bool LimitTo30() const { return mLimitTo30; }
    // Caps the application at 30 frames per second, or lets it run at 60.
    void SetLimitTo30(bool limit);

private:
    bool mLimitTo30 = false;
};
