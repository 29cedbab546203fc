# Builds the embedded asset table: one assembler file that includes every
# asset's bytes and one C++ file that lists them by name.
function(zk_embed_assets target root)
  set(files ${ARGN})
  list(SORT files)
  set(asm "${CMAKE_CURRENT_BINARY_DIR}/embedded_assets.S")
  set(cpp "${CMAKE_CURRENT_BINARY_DIR}/embedded_assets.cpp")
  set(asm_text "    .section .rodata\n")
  set(table "")
  set(index 0)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH name "${root}" "${file}")
    string(APPEND asm_text "    .balign 16\n    .global zk_asset_${index}\nzk_asset_${index}:\n    .incbin \"${file}\"\n    .global zk_asset_${index}_end\nzk_asset_${index}_end:\n")
    string(APPEND table "  {\"${name}\", zk_asset_${index}, zk_asset_${index}_end},\n")
    string(APPEND decls "extern \"C\" const uint8_t zk_asset_${index}[];\nextern \"C\" const uint8_t zk_asset_${index}_end[];\n")
    math(EXPR index "${index} + 1")
  endforeach()
  string(APPEND asm_text "    .section .note.GNU-stack,\"\",@progbits\n")
  file(GENERATE OUTPUT "${asm}" CONTENT "${asm_text}")
  file(GENERATE OUTPUT "${cpp}" CONTENT
"// Generated: the table of embedded assets.
#include <algorithm>
#include <cstdint>
#include \"assets/embedded.h\"
${decls}
namespace {
struct Entry { std::string_view name; const uint8_t* begin; const uint8_t* end; };
const Entry kEntries[] = {
${table}  {\"\", nullptr, nullptr},
};
}  // namespace
std::span<const uint8_t> FindEmbeddedAsset(std::string_view name) {
  for (const Entry& e : kEntries) {
    if (e.begin != nullptr && e.name == name) return {e.begin, static_cast<size_t>(e.end - e.begin)};
  }
  return {};
}
std::span<const uint8_t> EmbeddedAssetBytes() {
  const uint8_t* begin = nullptr;
  const uint8_t* end = nullptr;
  for (const Entry& e : kEntries) {
    if (e.begin == nullptr) continue;
    if (begin == nullptr || e.begin < begin) begin = e.begin;
    if (end == nullptr || e.end > end) end = e.end;
  }
  return begin == nullptr ? std::span<const uint8_t>() : std::span<const uint8_t>(begin, static_cast<size_t>(end - begin));
}
std::vector<std::string_view> EmbeddedAssetNames() {
  std::vector<std::string_view> names;
  for (const Entry& e : kEntries) if (e.begin != nullptr) names.push_back(e.name);
  return names;
}
")
  add_library(${target} STATIC "${asm}" "${cpp}")
  set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${files}")
endfunction()
