// The typing test as a user takes it: the program's own page and context in the shell's window
// under a real X server, a language chosen with a real click or real keys, the words read from the screen's
// page and typed with real key presses, with exactly one mistake.
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "context/build_app_context.h"
#include "tests/engine/script_message_counter.h"
#include "tests/support/child_processes.h"
#include "tests/support/engine_page.h"
#include "tests/support/main_loop_wait.h"
#include "tests/support/shell_child.h"

namespace quorvin::tests {
namespace {

constexpr int roundsPerTest = 3;

// The page's rounding: to the nearest whole number, an exact half upward.
long roundHalfUp(double value) { return static_cast<long>(std::floor(value + 0.5)); }
long accuracyOf(long correct, long typed) {
  return typed > 0 ? roundHalfUp(static_cast<double>(correct) / typed * 100) : 100;
}
long wordsPerMinuteOf(long correct, long seconds) {
  return roundHalfUp((static_cast<double>(correct) / 5) / (static_cast<double>(seconds) / 60));
}

bool isAscii(const std::string& character) { return static_cast<unsigned char>(character[0]) < 0x80; }

long lettersBeyondAscii(const std::string& text) {
  long count = 0;
  for (const char* at = text.c_str(); *at; at = g_utf8_next_char(at)) count += g_utf8_get_char(at) >= 0x80;
  return count;
}

// Whether rounds with these texts have a place for an accent typed plain (an accented letter that is
// not the last of its round, so that the round goes on after the mistake) and another accented
// letter to be typed right.
bool hasPlaceForAPlainAccent(const std::vector<std::string>& roundTexts) {
  long accents = 0;
  bool place = false;
  for (const auto& text : roundTexts) {
    const long inRound = lettersBeyondAscii(text);
    const bool lastIsAccented =
        !text.empty() && g_utf8_get_char(g_utf8_find_prev_char(text.c_str(), text.c_str() + text.size())) >= 0x80;
    accents += inRound;
    place = place || inRound > (lastIsAccented ? 1 : 0);
  }
  return place && accents >= 2;
}

// An accented letter typed as the plain letter a keyboard without accents gives.
std::string plainLetter(const std::string& accented) {
  const gunichar letter = g_utf8_get_char(accented.c_str());
  gunichar parts[G_UNICHAR_MAX_DECOMPOSITION_LENGTH];
  if (g_unichar_fully_decompose(letter, FALSE, parts, G_N_ELEMENTS(parts)) > 1 && parts[0] < 0x80)
    return std::string(1, static_cast<char>(parts[0]));
  return letter == U'ß' ? "s" : "x";
}

std::string joined(const std::vector<std::string>& characters, std::size_t count) {
  std::string text;
  for (std::size_t index = 0; index < count; ++index) text += characters[index];
  return text;
}

// One text per character element of the target, each a single UTF-16 code unit.
std::vector<std::string> targetCharacters(EnginePage& page) {
  return page
      .run(
          "return [...document.querySelectorAll('#textDisplay .char')]"
          "  .map(c => c.textContent === '\\u00a0' ? ' ' : c.textContent);")
      .texts();
}

// The marks as one character per target position: c correct, x incorrect, > current, . none,
// ? more than one.
std::string marks(EnginePage& page) {
  return page
      .run(
          "return [...document.querySelectorAll('#textDisplay .char')].map(c => {"
          "  const set = ['correct', 'incorrect', 'current'].filter(mark => c.classList.contains(mark));"
          "  return set.length === 0 ? '.' : set.length > 1 ? '?' : {correct: 'c', incorrect: 'x', current: "
          "'>'}[set[0]];"
          "}).join('');")
      .text();
}

struct Screen {
  std::string round, time, wpm, accuracy, typed;
  bool boxDisabled, boxFocused, resultsShown;
};

Screen screen(EnginePage& page) {
  const auto value = page.run(
      "const text = id => document.getElementById(id).textContent;"
      "const box = document.getElementById('userInput');"
      "return {round: text('roundDisplay'), time: text('timer'), wpm: text('wpm'), accuracy: text('accuracy'),"
      "  typed: box.value, boxDisabled: box.disabled, boxFocused: document.activeElement === box,"
      "  resultsShown: document.getElementById('resultsOverlay').classList.contains('active')};");
  return Screen{value["round"].text(),         value["time"].text(),           value["wpm"].text(),
                value["accuracy"].text(),      value["typed"].text(),          value["boxDisabled"].boolean(),
                value["boxFocused"].boolean(), value["resultsShown"].boolean()};
}

std::string roundFigure(int round) { return std::to_string(round) + " / " + std::to_string(roundsPerTest); }

enum class Mistake { wrongLetterEarly, accentTypedPlain };

struct Language {
  const char* code;
  const char* name;
  Mistake mistake;
};

// How the test comes to its language: a click on its button on the page as loaded, or, after the
// web process behind the page was lost and the page loaded afresh, the keyboard alone.
enum class Start { clickOnTheLoadedPage, keysAfterTheWebProcessWasLost };

// Kills the page's web process, as the kernel's out-of-memory killer would, and waits for the page
// that the shell loads afresh: the language selector in a web process of its own.
void loseTheWebProcess(EnginePage& page) {
  const auto lost = childProcessesNamed(getpid(), webProcessName);
  ASSERT_EQ(lost.size(), 1u) << "the shell should run one web process";
  PageLoadWatch reload(page.view());
  ASSERT_EQ(kill(lost.front(), SIGKILL), 0);
  reload.waitForFinish();
  page.waitForLoad();
  const auto replacement = childProcessesNamed(getpid(), webProcessName);
  ASSERT_EQ(replacement.size(), 1u);
  EXPECT_NE(replacement.front(), lost.front());
  EXPECT_EQ(page.run("return getComputedStyle(document.getElementById('langSelector')).display;").text(), "block");
  EXPECT_EQ(page.run("return document.getElementById('gameScreen').style.display;").text(), "none");
}

// Tab moves the focus through the language buttons in the page's order; Return presses one.
void chooseWithKeys(EnginePage& page, std::string_view code) {
  for (int presses = 0; presses < 10; ++presses) {
    page.pressKeys({"Tab"});
    if (page.run("return document.activeElement?.dataset?.lang ?? '';").text() == code) {
      page.pressKeys({"Return"});
      return;
    }
  }
  ADD_FAILURE() << "Tab never reached the button of " << code;
}

// Where this round's mistake goes, if it is the round for it.
std::optional<std::size_t> mistakePosition(const std::vector<std::string>& target, Mistake mistake) {
  if (mistake == Mistake::wrongLetterEarly) return target.size() > 2 && target[1] != " " ? 1 : 0;
  for (std::size_t index = 0; index + 1 < target.size(); ++index)
    if (!isAscii(target[index])) return index;
  return std::nullopt;
}

void takeTypingTest(shell::Application& application, const Language& language, Start start) {
  // No message can reach the host before this: the window's first load starts in the same turn
  // of the main loop that calls the start-up hook.
  const ScriptMessageCounter messages;
  EnginePage page(application, "main");
  page.waitForLoad();
  if (start == Start::keysAfterTheWebProcessWasLost) {
    loseTheWebProcess(page);
    if (::testing::Test::HasFatalFailure()) return;
  }
  page.focusWindow();

  if (start == Start::clickOnTheLoadedPage)
    page.click("[data-lang='" + std::string(language.code) + "']");
  else
    chooseWithKeys(page, language.code);
  page.waitUntil("document.getElementById('gameScreen').style.display === 'block'");
  const Screen ready = screen(page);
  EXPECT_EQ(ready.round, roundFigure(1));
  EXPECT_EQ(ready.time, "0s");
  EXPECT_EQ(ready.wpm, "0");
  EXPECT_EQ(ready.accuracy, "100%");
  EXPECT_EQ(ready.typed, "");
  EXPECT_TRUE(ready.boxFocused) << "the text box should take the focus when a language is chosen";
  EXPECT_EQ(page.run("return document.getElementById('langDisplay').textContent;").text(), language.name);

  if (language.mistake == Mistake::accentTypedPlain) {
    // One accent for the mistake and at least one more typed right: new texts until there are.
    for (int attempt = 0;; ++attempt) {
      if (hasPlaceForAPlainAccent(page.run("return rounds.map(words => words.join(' '));").texts())) break;
      ASSERT_LT(attempt, 150) << "no test with two accented letters in 150 new texts";
      page.run("window.previousRounds = rounds;");
      page.click("#resetBtn");
      page.waitUntil("rounds !== window.previousRounds");
    }
  }

  long totalCorrect = 0, totalTyped = 0;
  bool mistakeMade = false;
  std::string lastTyped;
  for (int round = 1; round <= roundsPerTest; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto target = targetCharacters(page);
    ASSERT_GE(target.size(), 2u);
    const std::size_t length = target.size();
    const Screen shown = screen(page);
    EXPECT_EQ(shown.round, roundFigure(round));
    EXPECT_EQ(shown.typed, "") << "each round starts with an empty text box";
    std::string untouched(length, '.');
    untouched.front() = '>';
    EXPECT_EQ(marks(page), untouched);

    auto typed = target;
    std::string expectedMarks(length, 'c');
    if (!mistakeMade)
      if (const auto position = mistakePosition(target, language.mistake)) {
        typed[*position] = language.mistake == Mistake::accentTypedPlain ? plainLetter(target[*position])
                                                                         : (target[*position] == "q" ? "z" : "q");
        expectedMarks[*position] = 'x';
        mistakeMade = true;
      }
    const long roundCorrect = std::ranges::count(expectedMarks, 'c');

    // All but the last character: the round stays on screen with its marks.
    const std::string prefix = joined(typed, length - 1);
    page.type(prefix);
    page.waitUntil("document.getElementById('userInput').value.length === " + std::to_string(length - 1));
    const Screen typing = screen(page);
    EXPECT_EQ(typing.typed, prefix) << "the keys typed are the characters that arrive";
    EXPECT_EQ(marks(page), expectedMarks.substr(0, length - 1) + ">");
    const long prefixCorrect = std::ranges::count(expectedMarks.substr(0, length - 1), 'c');
    EXPECT_EQ(
        typing.accuracy,
        std::to_string(accuracyOf(totalCorrect + prefixCorrect, totalTyped + static_cast<long>(length) - 1)) + "%");

    page.type(typed.back());
    if (round < roundsPerTest)
      page.waitUntil("document.getElementById('roundDisplay').textContent === '" + roundFigure(round + 1) + "'");
    else
      page.waitUntil("document.getElementById('resultsOverlay').classList.contains('active')");
    totalCorrect += roundCorrect;
    totalTyped += static_cast<long>(length);
    lastTyped = joined(typed, length);

    if (round == 1) {
      // Words per minute show once a whole second has passed on the clock.
      page.waitUntil("parseInt(document.getElementById('timer').textContent) >= 1", 5s);
      const Screen later = screen(page);
      const long seconds = std::stol(later.time);
      EXPECT_EQ(later.time, std::to_string(seconds) + "s");
      EXPECT_EQ(later.wpm, std::to_string(wordsPerMinuteOf(totalCorrect, seconds)));
      EXPECT_EQ(later.accuracy, std::to_string(accuracyOf(totalCorrect, totalTyped)) + "%");
    }
  }
  EXPECT_TRUE(mistakeMade) << "the test had no place for its one mistake";

  const Screen finished = screen(page);
  EXPECT_TRUE(finished.resultsShown);
  EXPECT_TRUE(finished.boxDisabled);
  EXPECT_EQ(finished.typed, lastTyped) << "the text box keeps the last round's text";
  EXPECT_EQ(finished.round, roundFigure(roundsPerTest));
  EXPECT_EQ(marks(page).find_first_of(".>?"), std::string::npos) << "every position of the last round is marked";

  const auto card = page.run(
      "const text = id => document.getElementById(id).textContent;"
      "return {wpm: text('resultWpm'), accuracy: text('resultAccuracy'), chars: text('resultChars'),"
      "  time: text('resultTime')};");
  const std::string time = card["time"].text();
  EXPECT_EQ(time, finished.time) << "the card shows the clock's last tick";
  const long seconds = std::stol(time);
  EXPECT_GE(seconds, 1);
  EXPECT_EQ(card["chars"].text(), std::to_string(totalCorrect));
  EXPECT_EQ(card["accuracy"].text(), std::to_string(accuracyOf(totalCorrect, totalTyped)) + "%");
  EXPECT_EQ(card["wpm"].text(), std::to_string(seconds > 0 ? wordsPerMinuteOf(totalCorrect, seconds) : 0));
  iterateFor(1200ms);
  EXPECT_EQ(screen(page).time, time) << "the clock stops with the results";

  const std::size_t sent = messages.count();
  EXPECT_EQ(sent, 0u) << "loading the page and taking the test sent commands to the host";
  // The counter sees what the page would send: one command, one message.
  EXPECT_EQ(page.run("try { await window.quorvin.invoke('probe'); return 'resolved'; }"
                     "catch (e) { return e.message; }")
                .text(),
            "Command probe not found");
  EXPECT_EQ(messages.count(), 1u);
  std::printf("typing test (%s): %ld of %ld characters correct in %ld s, %zu page-to-host messages\n", language.code,
              totalCorrect, totalTyped, seconds, sent);
}

ShellChildEnd typingTestEnd(const Language& language, Start start) {
  return runTestInShell([] { return context::buildAppContext(context::AssetTable::embedded()); },
                        [&](shell::Application& application) { takeTypingTest(application, language, start); },
                        std::chrono::seconds(150));
}

void expectTypingTestPasses(const Language& language) {
  const auto end = typingTestEnd(language, Start::clickOnTheLoadedPage);
  EXPECT_EQ(end.exitCode, 0) << end.describe();
}

TEST(EngineTyping, EnglishWithOneWrongLetter) { expectTypingTestPasses({"en", "English", Mistake::wrongLetterEarly}); }

TEST(EngineTyping, GermanWithOneAccentTypedPlain) {
  expectTypingTestPasses({"de", "Deutsch", Mistake::accentTypedPlain});
}

// What the page held is lost with its web process; the page loaded afresh takes a whole test.
TEST(EngineTyping, AWholeTestAfterTheWebProcessWasLost) {
  const auto end = typingTestEnd({"fr", "Français", Mistake::wrongLetterEarly}, Start::keysAfterTheWebProcessWasLost);
  EXPECT_EQ(end.exitCode, 0) << end.describe();
  EXPECT_NE(end.standardError.find("the web process of the window \"main\" ended (it crashed); loading the page "
                                   "afresh\n"),
            std::string::npos)
      << end.describe();
}

}  // namespace
}  // namespace quorvin::tests
