/*
 * Holds one snapshot of the device, the build and the player as a flat record whose field names
 * double as JSON keys. GameSetting::GetDeviceMetadata() makes a fresh one per call, fills it from
 * the platform hooks, the engine's device queries, stored preferences and fixed texts, and
 * serialises it. Numbers and switches are turned into text before they are stored here, so the
 * record does no formatting itself.
 */
#pragma once
// The device report handed to the native support page. Every value is text
// but uid; a value the platform cannot give is left null.
#include <cstdint>
#include <string>

#include "engine/json/Record.h"

struct DeviceMetadata {
    std::int64_t uid = 0;
    std::string nickname;
    std::string logintype;
    std::string channel;
    std::string imei;
    std::string BuildGUID;
    std::string DeviceModel;
    std::string DeviceType;
    std::string DeviceUniqueIdentifier;
    std::string DPI;
    std::string GraphicsDeviceName;
    std::string GraphicsDeviceType;
    std::string GraphicsDeviceVendor;
    std::string GraphicsDeviceVersion;
    std::string GraphicsMemorySize;
    std::string InstallerName;
    std::string InstallMode;
    std::string IsEditor;
    std::string IsFullScreen;
    std::string OperatingSystem;
    std::string OperatingSystemFamily;
    std::string Orientation;
    std::string Platform;
    // The one field GetDeviceMetadata() does not assign, so it goes out with its default value. It
    // is a JsonValue because a std::string cannot be null.
    engine::json::JsonValue QualityLevel;  // null: the engine has no quality levels to name
    std::string ResolutionWidth;
    std::string ResolutionHeight;
    std::string ResolutionRefreshRate;
    std::string SystemLanguage;
    std::string SystemMemorySize;
    std::string TargetFrameRate;
    std::string EngineVersion;
    std::string Version;
    std::string FramesPerSecond;
    std::string ManagedMemoryInUseInBytes;
    std::string TotalAllocatedMemoryInBytes;
    std::string TotalReservedMemoryInBytes;
    std::string TotalUnusedReservedMemoryInBytes;
    std::string BatteryLevelInPercent;
};
// Ties the fields to the serialiser: a field added to the struct must be listed here too to reach
// the report, and renaming one changes its key.
ENGINE_JSON_RECORD(DeviceMetadata, uid, nickname, logintype, channel, imei, BuildGUID, DeviceModel, DeviceType,
                   DeviceUniqueIdentifier, DPI, GraphicsDeviceName, GraphicsDeviceType, GraphicsDeviceVendor,
                   GraphicsDeviceVersion, GraphicsMemorySize, InstallerName, InstallMode, IsEditor, IsFullScreen,
                   OperatingSystem, OperatingSystemFamily, Orientation, Platform, QualityLevel, ResolutionWidth,
                   ResolutionHeight, ResolutionRefreshRate, SystemLanguage, SystemMemorySize, TargetFrameRate,
                   EngineVersion, Version, FramesPerSecond, ManagedMemoryInUseInBytes, TotalAllocatedMemoryInBytes,
                   TotalReservedMemoryInBytes, TotalUnusedReservedMemoryInBytes, BatteryLevelInPercent)
