// The preview program, run as a developer runs it: offscreen, on the game's
// own templates.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

// A status of -1 means that the program was not started or did not exit normally; it cannot be
// mistaken for an exit code, which is 0 to 255.
struct Outcome {
    int status = -1;
    std::string output;
};

Outcome RunPreview(const std::string& arguments) {
    // The shell splits this line: the program's path is quoted to survive spaces, while arguments
    // go in bare so that they become separate options. Callers quote their own paths. Errors join
    // the normal output, so one string holds both.
    const std::string command =
        "SDL_VIDEODRIVER=dummy '" + std::string(UI_PREVIEW_PROGRAM) + "' " + arguments + " 2>&1";
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    // A line longer than 4095 characters arrives in several pieces, which the appending joins
    // again.
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) run.output += buffer.data();
    // pclose returns a wait status, not the exit code itself, so the code has to be taken out of
    // it.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Assets() { return std::string(WOODCARVER_SOURCE_DIR) + "/assets"; }

std::filesystem::path OutputDir() { return std::filesystem::path(WOODCARVER_BINARY_DIR) / "ui_preview_tests"; }

TEST(UiPreviewHelp, ListsTheTemplatesItCanShowAndItsOptions) {
    const Outcome run = RunPreview("--help --root '" + Assets() + "'");
    EXPECT_EQ(0, run.status) << run.output;
    // The line break after each template name makes the match run to the end of the line, so a
    // longer name with the same beginning does not pass for it.
    for (const char* expected : {"UI/MessageBox\n", "UI/MessageTips\n", "UI/ServerLoadingPanel\n", "UI/GMPanel\n",
                                 "UIRoot\n", "--root", "--data", "--language", "--text-doc", "--title-doc", "--size",
                                 "--screenshot", "--frames", "build/ui-preview/"}) {
        EXPECT_NE(std::string::npos, run.output.find(expected)) << expected << " missing from:\n" << run.output;
    }
    EXPECT_EQ(std::string::npos, run.output.find("Data/Table")) << "the data files are no templates";
}

// The name becomes the output folder, the picture's file name and the test's name. It must
// therefore be unique, and hold only letters, digits and underscores as GoogleTest demands.
struct TemplateCase {
    const char* name;
    const char* arguments;
};

class UiPreviewShot : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(UiPreviewShot, KnowsEveryComponentAndWritesThePicture) {
    // A folder of its own: ctest runs the cases side by side.
    const std::filesystem::path folder = OutputDir() / GetParam().name;
    const std::filesystem::path picture = folder / "nested" / (std::string(GetParam().name) + ".png");
    // Without this, a picture left by an earlier run would satisfy the last check even if nothing
    // was written now. It also takes "nested" away, so the program has to make that folder itself.
    std::filesystem::remove_all(folder);
    const Outcome run = RunPreview(std::string(GetParam().arguments) + " --root '" + Assets() + "' --screenshot '" +
                               picture.string() + "'");
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("Unknown component type")) << run.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(picture)) << "its folder is made as needed:\n" << run.output;
}

// A template may appear more than once under different names, here bare and with document texts in
// a chosen language.
INSTANTIATE_TEST_SUITE_P(
    Templates, UiPreviewShot,
    ::testing::Values(TemplateCase{"MessageBox", "UI/MessageBox"}, TemplateCase{"MessageTips", "UI/MessageTips"},
                      TemplateCase{"ServerLoadingPanel", "UI/ServerLoadingPanel"}, TemplateCase{"UIRoot", "UIRoot"},
                      TemplateCase{"DeveloperPanel", "UI/GMPanel"},
                      TemplateCase{"TitledMessageBox",
                                   "UI/MessageBox --text-doc 1203 --title-doc 1202 --language zh-HK"},
                      TemplateCase{"Toast", "UI/MessageTips --text-doc 571 --language zh-CN"},
                      TemplateCase{"WaitingOverlay", "UI/ServerLoadingPanel --text-doc 78"}),
    [](const ::testing::TestParamInfo<TemplateCase>& test) { return std::string(test.param.name); });

TEST(UiPreviewArguments, AreCheckedBeforeAnythingIsDrawn) {
    // In turn: a language that is refused, a title without a text, a document number that is no
    // number, and a text for a template that takes none.
    for (const char* arguments : {"UI/MessageBox --language fr", "UI/MessageBox --title-doc 1202",
                                  "UI/MessageBox --text-doc x", "UIRoot --text-doc 71"}) {
        const Outcome run = RunPreview(std::string(arguments) + " --root '" + Assets() + "'");
        EXPECT_NE(0, run.status) << arguments << "\n" << run.output;
        // The status alone proves little, since a run that never started also differs from 0; the
        // prefix shows that the program itself refused.
        EXPECT_NE(std::string::npos, run.output.find("ui-preview: ")) << arguments << "\n" << run.output;
    }
}

}  // namespace
