/*
 * Finds an image's native size from its leading text or bytes. ReadSvgSize scans to the root tag,
 * collects three attributes as views into the caller's text and resolves them: two usable lengths
 * win, otherwise the viewBox supplies what is missing. ReadPngSize reads fixed offsets after
 * checking signature and length. Both report failure as nullopt with a reason in `error`.
 * ImageFormatOf judges by the file name alone, so the contents may still disagree with it.
 */
#include "engine/render/image_header.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Parses a float prefix of `s`; the rest is left in `s`.
std::optional<float> TakeNumber(std::string_view& s) {
  float value = 0;
  const char* begin = s.data();
  if (!s.empty() && s.front() == '+') ++begin;  // from_chars rejects a leading plus
  const auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
  // from_chars also accepts "inf" and "nan", which are no use as sizes.
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  // Counted from s.data(), not from begin, so a skipped plus goes too: "+12px" loses three
  // characters and leaves "px".
  s.remove_prefix(static_cast<std::size_t>(end - s.data()));
  return value;
}

// A length in user units: unitless or px. Percentages and font- or print-relative units do not
// name a native pixel size, so they count as absent and the viewBox decides.
std::optional<float> ParseUserLength(std::string_view text) {
  std::string_view s = Trim(text);
  const std::optional<float> value = TakeNumber(s);
  if (!value || *value <= 0) return std::nullopt;
  s = Trim(s);
  // "24", "24px" and "24 px" pass; "50%" and "2em" do not.
  if (!s.empty() && s != "px") return std::nullopt;
  return value;
}

// Takes four numbers separated by spaces or commas and keeps the last two, so "0 0 24 48" gives 24
// x 48. Text after the fourth number is ignored. Both sides must be positive, because ReadSvgSize
// divides by them.
std::optional<Vec2> ParseViewBoxSize(std::string_view text) {
  std::array<float, 4> numbers{};
  std::string_view s = text;
  for (float& number : numbers) {
    while (!s.empty() && (IsSpace(s.front()) || s.front() == ',')) s.remove_prefix(1);
    const std::optional<float> value = TakeNumber(s);
    if (!value) return std::nullopt;
    number = *value;
  }
  if (numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
  return Vec2{numbers[2], numbers[3]};
}

// Skips the prolog (XML declaration, processing instructions, comments, DOCTYPE) and returns the
// position just after the '<' of the first element, or npos.
std::size_t FindRootElement(std::string_view text) {
  std::size_t pos = 0;
  while (true) {
    pos = text.find('<', pos);
    if (pos == std::string_view::npos || pos + 1 >= text.size()) return std::string_view::npos;
    const std::string_view rest = text.substr(pos + 1);
    std::size_t end;
    if (rest.starts_with("?")) {
      end = text.find("?>", pos);
    } else if (rest.starts_with("!--")) {
      end = text.find("-->", pos);
    } else if (rest.starts_with("!")) {
      // A DOCTYPE may carry an internal subset in brackets with '>' inside it.
      const std::size_t bracket = text.find('[', pos);
      const std::size_t close = text.find('>', pos);
      // A '[' beyond the first '>' belongs to later content and must not stretch the DOCTYPE. When
      // there is no '>', npos is the largest value.
      end = (bracket != std::string_view::npos && bracket < close) ? text.find("]>", bracket) : close;
    } else {
      return pos + 1;
    }
    if (end == std::string_view::npos) return std::string_view::npos;
    // `end` is the first character of the terminator; what remains of it holds no '<', so the next
    // search passes over it.
    pos = end + 1;
  }
}

// The views point into the text given to ReadSvgSize and live only as long as it does.
struct SvgRootAttributes {
  std::optional<std::string_view> width, height, viewBox;
};

// Walks the start tag one attribute at a time and succeeds only on reaching its '>' or '/'. Every
// break leads to the shared "malformed" error, and `out` may be partly filled by then. A repeated
// attribute replaces the earlier one.
bool ReadRootAttributes(std::string_view text, SvgRootAttributes& out, std::string& error) {
  std::size_t pos = FindRootElement(text);
  if (pos == std::string_view::npos) {
    error = "no root element";
    return false;
  }
  const auto isNameChar = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '-' || c == '_' || c == '.';
  };
  std::size_t nameEnd = pos;
  while (nameEnd < text.size() && isNameChar(text[nameEnd])) ++nameEnd;
  std::string_view name = text.substr(pos, nameEnd - pos);
  // Drops a namespace prefix, so "svg:svg" is accepted as "svg".
  if (const std::size_t colon = name.rfind(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
  if (name != "svg") {
    error = "root element is <" + std::string(text.substr(pos, nameEnd - pos)) + ">, not <svg>";
    return false;
  }
  pos = nameEnd;
  while (true) {
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    if (pos >= text.size()) break;
    if (text[pos] == '>' || text[pos] == '/') return true;
    const std::size_t attrStart = pos;
    while (pos < text.size() && isNameChar(text[pos])) ++pos;
    const std::string_view attr = text.substr(attrStart, pos - attrStart);
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    if (attr.empty() || pos >= text.size() || text[pos] != '=') break;
    ++pos;
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    if (pos >= text.size() || (text[pos] != '"' && text[pos] != '\'')) break;
    const char quote = text[pos++];
    // Looking for the quote that opened the value lets the other kind of quote, or a '>', stand
    // inside it.
    const std::size_t valueEnd = text.find(quote, pos);
    if (valueEnd == std::string_view::npos) break;
    const std::string_view value = text.substr(pos, valueEnd - pos);
    pos = valueEnd + 1;
    if (attr == "width") out.width = value;
    else if (attr == "height") out.height = value;
    else if (attr == "viewBox") out.viewBox = value;
  }
  error = "malformed <svg> start tag";
  return false;
}

// The caller must make sure that four bytes exist from `at`. The unsigned cast keeps bytes of 0x80
// and above from sign-extending over the higher ones. Bytes 00 00 04 38 give 1080.
std::uint32_t ReadBigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

ImageFormat ImageFormatOf(const std::filesystem::path& file) {
  // Only the last suffix counts: "a.svg.png" is a PNG, and a file named just ".png" has no
  // extension and is Unknown.
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".svg") return ImageFormat::Svg;
  if (extension == ".png") return ImageFormat::Png;
  return ImageFormat::Unknown;
}

std::optional<Vec2> ReadSvgSize(std::string_view text, std::string& error) {
  SvgRootAttributes attributes;
  if (!ReadRootAttributes(text, attributes, error)) return std::nullopt;
  const std::optional<float> width = attributes.width ? ParseUserLength(*attributes.width) : std::nullopt;
  const std::optional<float> height = attributes.height ? ParseUserLength(*attributes.height) : std::nullopt;
  // The viewBox is not parsed in this case, so a broken one does no harm here.
  if (width && height) return Vec2{*width, *height};
  const std::optional<Vec2> box = attributes.viewBox ? ParseViewBoxSize(*attributes.viewBox) : std::nullopt;
  if (!box) {
    error = attributes.viewBox ? "unreadable viewBox and no px width/height" : "no px width/height and no viewBox";
    return std::nullopt;
  }
  // Width 100 with viewBox "0 0 200 50" gives 100 * 50 / 200 = 25, so 100 x 25.
  if (width) return Vec2{*width, *width * box->y / box->x};
  if (height) return Vec2{*height * box->x / box->y, *height};
  return box;
}

std::optional<Vec2> ReadPngSize(std::string_view bytes, std::string& error) {
  static constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
  if (!bytes.starts_with(kSignature)) {
    error = "not a PNG (bad signature)";
    return std::nullopt;
  }
  // Signature, chunk length, "IHDR", width, height.
  if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") {
    error = "truncated PNG or missing IHDR chunk";
    return std::nullopt;
  }
  // Eight signature bytes, four of length and four of type put the width at 16 and the height at
  // 20, so the 24 bytes required above cover both reads.
  const std::uint32_t width = ReadBigEndian32(bytes, 16);
  const std::uint32_t height = ReadBigEndian32(bytes, 20);
  // PNG limits dimensions to 2^31 - 1; zero is invalid.
  if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) {
    error = "invalid PNG dimensions " + std::to_string(width) + "x" + std::to_string(height);
    return std::nullopt;
  }
  // A float holds whole numbers exactly up to 2^24; larger sides are rounded.
  return Vec2{static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace engine
