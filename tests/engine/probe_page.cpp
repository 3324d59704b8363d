/*
 * Supplies the files of a test page: an HTML page whose script defines probe and settle, a plain
 * text file, a text file one directory down and a binary file. Both helpers race their work
 * against pendingAfter, which resolves with {pending: true} after the timeout, so a caller tells a
 * missing answer by a defined pending field. settle turns the promise from send into {settled,
 * message}, with the error's text on rejection or the value's JSON on success, so tests compare
 * answers as plain strings.
 */
#include "tests/engine/probe_page.h"

namespace quorvin::tests {
namespace {

// Every answer races a timer, so that an answer that never comes shows as "pending" instead of
// holding up the test.
constexpr char probePage[] = R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>probe</title></head>
<body><p id="status">ready</p>
<script>
const pendingAfter = ms => new Promise(resolve => setTimeout(() => resolve({pending: true}), ms));
const hex = bytes => [...new Uint8Array(bytes)].map(b => b.toString(16).padStart(2, '0')).join('');

async function probe(path) {
  const answer = (async () => {
    try {
      const response = await fetch(location.origin + path, {cache: 'no-store'});
      const body = await response.arrayBuffer();
      return {answered: true, status: response.status, length: body.byteLength,
              digest: hex(await crypto.subtle.digest('SHA-256', body))};
    } catch (error) {
      return {answered: false, error: String(error && error.name) + ': ' + String(error && error.message)};
    }
  })();
  return Promise.race([answer, pendingAfter(10000)]);
}

async function settle(send, pendingMs = 10000) {
  const answer = (async () => {
    try {
      return {settled: 'resolved', message: JSON.stringify(await send())};
    } catch (error) {
      return {settled: 'rejected', name: String(error && error.name), message: String(error && error.message)};
    }
  })();
  return Promise.race([answer, pendingAfter(pendingMs)]);
}
</script></body></html>
)html";

// Byte values 0 through 255 once each, in order: 256 bytes, including NUL and bytes that are not
// UTF-8 on their own.
std::string everyByte() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
  return bytes;
}

}  // namespace

std::vector<PageFile> probePageFiles() {
  return {
      {"/index.html", probePage},
      {"/probe.txt", "the probe's own text file\n"},
      {"/dir/nested.txt", "a file one directory down\n"},
      {"/data.bin", everyByte()},
  };
}

}  // namespace quorvin::tests
