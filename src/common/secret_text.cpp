/*
 * Seals short texts with libsodium's secretbox under one random per-user key, and opens them
 * again. Protect and Reveal both get the key through LoadKey, but only Protect may create the key
 * file and its folders; Reveal only reads an existing key. A protected text is the marker followed
 * by base64 of the 24-byte nonce, then the 16-byte tag and the ciphertext. Each stack copy of the
 * key is wiped with sodium_memzero right after the box is sealed or opened.
 */
#include <common/secret_text.h>

#include <sodium.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include <wx/utils.h>

#include <common/file_util.h>
#include <common/product_info.h>
#include <platform/atomic_file.h>
#include <platform/path_util.h>

namespace {
const char kMarker[] = "qbx-secret1:";
constexpr int kBase64Variant = sodium_base64_VARIANT_ORIGINAL;

std::string Utf8(const wxString& text) {
  const wxScopedCharBuffer buffer = text.utf8_str();
  return std::string(buffer.data(), buffer.length());
}

// The key buffer is only written after the size check has passed, so on false it holds nothing
// from the file.
bool ReadKey(const std::string& path, unsigned char* key) {
  std::string bytes;
  // A key file of any other size, or no regular file, is damaged.
  if (!FileUtil::ReadFile(wxString::FromUTF8(path), bytes, crypto_secretbox_KEYBYTES) ||
      bytes.size() != crypto_secretbox_KEYBYTES)
    return false;
  std::copy(bytes.begin(), bytes.end(), key);
  return true;
}

// A new key goes in whole, and never over a key that another process made first.
bool CreateKey(const std::string& path, unsigned char* key) {
  constexpr size_t kSize = crypto_secretbox_KEYBYTES;
  // The result of Write is not checked: ReadKey below decides, because with kKeep an existing file
  // stays and its key is the one that counts.
  randombytes_buf(key, kSize);
  AtomicFile::Write(
      path,
      [key](FILE* stream) {
        setvbuf(stream, nullptr, _IONBF, 0);  // no copy of the key in a stdio buffer
        return std::fwrite(key, 1, kSize, stream) == kSize;
      },
      0600, AtomicFile::Existing::kKeep);
  // The random bytes are dropped and the file is read back, so a process that lost the race to
  // create the file ends up with the same key as the winner.
  sodium_memzero(key, kSize);
  return ReadKey(path, key);
}

bool LoadKey(bool create, unsigned char* key) {
  // Must succeed before randombytes_buf or any secretbox call is made.
  if (sodium_init() < 0) return false;
  const std::string path = Utf8(SecretText::GetKeyFilePath());
  if (ReadKey(path, key)) return true;
  if (!create) return false;
  const std::string folder = PathUtil::FolderOf(path);
  // Makes the config folder and then the product folder, each 0700. A failure here, such as a
  // folder that already exists, is ignored; CreateKey's read-back reports whether a key exists.
  mkdir(PathUtil::FolderOf(folder).c_str(), 0700);
  mkdir(folder.c_str(), 0700);
  return CreateKey(path, key);
}
}  // namespace

wxString SecretText::GetKeyFilePath() {
  wxString config;
  // An empty XDG_CONFIG_HOME counts as unset, so HOME's .config is used.
  if (!wxGetEnv("XDG_CONFIG_HOME", &config) || config.empty()) {
    wxGetEnv("HOME", &config);
    config += "/.config";
  }
  return config + "/" + GetProductName() + "/secret.key";
}

bool SecretText::Protect(const wxString& text, wxString& protected_text) {
  protected_text.clear();
  // The empty text needs no key, so no key file is made for it.
  if (text.empty()) return true;
  unsigned char key[crypto_secretbox_KEYBYTES];
  if (!LoadKey(true, key)) return false;
  const std::string plain = Utf8(text);
  // Layout is nonce, then tag plus ciphertext. A 5-byte text gives 24 + 16 + 5 = 45 bytes.
  std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                 plain.size());
  unsigned char* nonce = box.data();
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                        key);
  sodium_memzero(key, sizeof key);
  // ENCODED_LEN counts the terminating NUL: 45 bytes give 4 * 15 + 1 = 61, and FromAscii stops at
  // that NUL.
  std::vector<char> encoded(sodium_base64_ENCODED_LEN(box.size(), kBase64Variant));
  sodium_bin2base64(encoded.data(), encoded.size(), box.data(), box.size(), kBase64Variant);
  protected_text = wxString(kMarker) + wxString::FromAscii(encoded.data());
  return true;
}

wxString SecretText::Reveal(const wxString& stored) {
  wxString encoded;
  // encoded receives the text after the marker.
  if (!stored.StartsWith(kMarker, &encoded)) return stored;
  const std::string base64 = Utf8(encoded);
  // Decoded bytes never outnumber base64 characters, so this size is always enough.
  std::vector<unsigned char> box(base64.size());
  size_t box_size = 0;
  if (sodium_init() < 0 ||
      sodium_base642bin(box.data(), box.size(), base64.data(), base64.size(), nullptr, &box_size,
                        nullptr, kBase64Variant) != 0 ||
      box_size < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
    return wxString();
  unsigned char key[crypto_secretbox_KEYBYTES];
  // Reveal never creates a key: with no key file, every protected text comes back empty.
  if (!LoadKey(false, key)) return wxString();
  const size_t plain_size = box_size - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES;
  // One extra byte keeps data() valid when the plain text is empty.
  std::vector<unsigned char> plain(plain_size + 1);
  const int opened =
      crypto_secretbox_open_easy(plain.data(), box.data() + crypto_secretbox_NONCEBYTES,
                                 box_size - crypto_secretbox_NONCEBYTES, box.data(), key);
  sodium_memzero(key, sizeof key);
  // A wrong key or any changed byte fails authentication and gives the empty text.
  if (opened != 0) return wxString();
  return wxString::FromUTF8(reinterpret_cast<const char*>(plain.data()), plain_size);
}
