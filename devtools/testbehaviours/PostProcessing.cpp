/*
 * Loads the effect switches from template fields and turns the frame-rate switch into a target of
 * 30 or 60.
 */
#include "devtools/testbehaviours/PostProcessing.h"

#include "engine/core/app/Application.h"
#include "engine/core/data/ComponentFields.h"

void PostProcessing::Deserialize(const engine::ComponentFields& fields) {
    engine::Component::Deserialize(fields);
    // The present value serves as the fallback, so the profile's defaults stand unless overridden.
    profile.bloom = fields.GetBool("bloom", profile.bloom);
    profile.colorGrading = fields.GetBool("colorGrading", profile.colorGrading);
    profile.vignette = fields.GetBool("vignette", profile.vignette);
}

void FPSCounter::SetLimitTo30(bool limit) {
    // Recorded even when no application is running.
    mLimitTo30 = limit;
    if (engine::Application* application = engine::Application::TryCurrent()) {
        application->SetTargetFrameRate(limit ? 30 : 60);
    }
}
