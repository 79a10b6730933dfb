#pragma once
// Makes the tutorial host and its parts known to templates by their type
// names: "GuidePanel", "GuideTips", "Guide0Step" .. "Guide6Step".
void RegisterTutorialComponents();
