/*
 * Builds the paths of cached images and moves their texels between a texture and TGA files in the
 * save store. An empty path stands for a refused image name, and both ReadCachedTga and
 * WriteCachedTga turn it down, so callers can pass the path on unchecked.
 */
#include "engine/render/DecodedImageCache.h"

#include "engine/core/AppInfo.h"
#include "engine/core/SaveStore.h"
#include "engine/core/UserFolders.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TgaImage.h"
#include "platform/system/System.h"

namespace KavellEngine {

namespace {

constexpr uint64_t kMinimumFreeBytes = uint64_t(500) << 20;

} // namespace

String GetImageCachePath(const String& imageName)
{
    if (!SaveStore::IsAcceptedName(imageName)) {
        return String();
    }
    String path(u"cache\\");
    const String version = GetVersionText();
    // Without a version text the folder level is dropped, so no doubled separator appears:
    // "logo.png" gives "cache\logo.tga" instead of "cache\1.2\logo.tga".
    if (!version.IsEmpty()) {
        path += version + u"\\";
    }
    return path + ImageBaseName(imageName) + u".tga";
}

bool HasRoomForImageCache()
{
    const String folder = GetLocalDataFolder(true);
    if (folder.IsEmpty()) {
        return true;
    }
    const std::optional<uint64_t> free = Platform::System().FreeDiskSpace(folder.ToUtf8());
    return !free || *free >= kMinimumFreeBytes;
}

bool ReadCachedTga(const String& path, IImageTexture& texture)
{
    SaveStore* store = SaveStore::Get();
    Stream_Base file;
    if (!store || path.IsEmpty() || !store->ReadFile(path, SaveFolder::LocalData, file)) {
        return false;
    }
    return ReadTgaImage(file.GetData(), file.GetSize(), TgaRows::FirstAtBottom, texture);
}

bool WriteCachedTga(const String& path, IImageTexture& texture)
{
    SaveStore* store = SaveStore::Get();
    // The free-space query comes last, so it is skipped when there is nothing to write.
    if (!store || path.IsEmpty() || !texture.HasTexture() || !HasRoomForImageCache()) {
        return false;
    }
    Stream_Base file;
    if (!WriteTgaImage(texture, file)) {
        return false;
    }
    file.Seek(0, Stream_Base::Begin);
    return store->WriteFile(path, SaveFolder::LocalData, file);
}

} // namespace KavellEngine
