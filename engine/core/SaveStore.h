#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/SaveCipher.h"
#include "engine/core/Singleton.h"
#include "engine/core/Stream_Base.h"
#include "engine/core/XmlNode.h"

namespace KavellEngine {

enum class SaveFolder { SavedGames = 0, LocalData = 1 };

// The files that belong to the user: profiles and preferences as XML documents, and the decoded
// image cache as raw files, in the saved-games or the local-data folder. A document is stored
// as FF FE and its UTF-16LE text, either plain or enciphered behind a CRC-32 of the enciphered
// bytes. Every file is written to name + ".sxs", flushed, and renamed over the old one; a write
// that fails leaves the old file and is logged.
class SaveStore : public Singleton<SaveStore> {
public:
    // The key of enciphered files is built from the game's title.
    explicit SaveStore(const String& title);
    ~SaveStore();

    bool SaveXml(const XmlNode& root, const String& fileName, SaveFolder folder, bool encipher);
    // An enciphered file whose CRC holds, else a plain one; null when neither parses.
    std::unique_ptr<XmlNode> LoadXml(const String& fileName, SaveFolder folder);
    // The whole file written into the stream at its position.
    bool ReadFile(const String& fileName, SaveFolder folder, Stream_Base& out);
    // The stream's bytes from its position to its end become the file.
    bool WriteFile(const String& fileName, SaveFolder folder, const Stream_Base& stream);
    void Delete(const String& fileName, SaveFolder folder);
    // Whether anything of that name is in the folder.
    bool Exists(const String& fileName, SaveFolder folder);
    // Renames the file to the first name of name + ".bad", ".bad2", ".bad3", ... that is not
    // taken, so that a file that cannot be read is kept for the player instead of being
    // overwritten. The new name, or empty when the file could not be moved.
    String KeepAside(const String& fileName, SaveFolder folder);

    // Fill the folder on first use (making it when asked); true when it is known.
    bool GetSavedGamesFolder(bool create);
    bool GetLocalDataFolder(bool create);

    // The whole contents of a stored document as LoadXml reads them.
    std::unique_ptr<XmlNode> ParseStored(const Stream_Base& file) const;
    // A document's text: UTF-16LE after FF FE, else UTF-8; it ends at the first zero. The stream
    // gets two zero bytes at its end.
    static std::unique_ptr<XmlNode> ParseText(Stream_Base& stream);

    // Only plain relative names inside the store's folders: not empty, no ":", no ".." part, not
    // starting with ".", "/" or "\". Subfolders are allowed.
    static bool IsAcceptedName(const String& name);

private:
    std::optional<std::string> FilePath(const String& fileName, SaveFolder folder, bool create);

    String m_SavedGamesFolder;
    String m_LocalDataFolder;
    SaveKey m_Key{};
    bool m_HasKey = false;
};

} // namespace KavellEngine
