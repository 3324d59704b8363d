// Marking of the typed text, the clock and the figures, on known targets and a controlled clock.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { setUpSuite, openPage, startTest, insertText, figures, results, marks } from './harness.mjs';

let suite;
before(async () => { suite = await setUpSuite(); });
after(async () => { await suite.close(); });

// Three English rounds of three five-letter words: 17 code units each.
const english = [['about', 'above', 'after'], ['again', 'never', 'think'], ['world', 'great', 'first']];

const totals = (page) => page.evaluate(() => ({ totalCorrect, totalCharsTyped, currentRound, value: userInput.value }));

// The marks a round carried when its completing input event had been handled: the handler replaces the
// spans, so the old ones are taken before it runs (capture on window) and read after it (bubbling).
async function recordCompletedMarks(page) {
  await page.evaluate(() => {
    window.completedMarks = [];
    let spans = [];
    window.addEventListener('input', () => { spans = [...document.getElementById('textDisplay').children]; }, true);
    document.addEventListener('input', () => {
      if (spans[0] && !spans[0].isConnected) {
        window.completedMarks.push(spans.map((span) =>
          span.classList.contains('correct') ? 'c' : span.classList.contains('incorrect') ? 'x'
            : span.classList.contains('current') ? '>' : '.').join(''));
      }
    });
  });
}

test('typed positions are marked correct, incorrect and current; backspace leaves no trace', async () => {
  const page = await openPage(suite);
  await startTest(page, 'en', english);
  assert.equal(await marks(page), '>' + '.'.repeat(16));
  assert.equal(await page.evaluate(() => document.getElementById('textDisplay').textContent), 'about\u00a0above\u00a0after');

  const steps = [
    { keys: 'abx', marks: 'ccx>' + '.'.repeat(13), accuracy: '67%' },
    { keys: ['Backspace'], marks: 'cc>' + '.'.repeat(14), accuracy: '100%' },
    { keys: 'out', marks: 'ccccc>' + '.'.repeat(11), accuracy: '100%' },
    // A space where the target has one matches, a wrong letter there does not.
    { keys: 'xabove ', marks: 'cccccxcccccc>' + '.'.repeat(4), accuracy: '92%' },
    { keys: ['Control+A', 'Backspace'], marks: '>' + '.'.repeat(16), accuracy: '100%' },
  ];
  for (const step of steps) {
    if (typeof step.keys === 'string') await page.keyboard.type(step.keys);
    else for (const key of step.keys) await page.keyboard.press(key);
    assert.equal(await marks(page), step.marks, JSON.stringify(step.keys));
    assert.equal((await figures(page)).accuracy, step.accuracy, JSON.stringify(step.keys));
  }
  // Emptying the box does not stop the clock.
  await page.clock.runFor(3000);
  assert.equal((await figures(page)).time, '3s');

  // The last position is the last to be current; the round ends when the length is reached, errors or not.
  await page.keyboard.type('about above afte');
  assert.equal(await marks(page), 'c'.repeat(16) + '>');
  await recordCompletedMarks(page);
  await page.keyboard.type('R');
  assert.deepEqual(await page.evaluate(() => window.completedMarks), ['c'.repeat(16) + 'x']);
  assert.deepEqual(await totals(page), { totalCorrect: 16, totalCharsTyped: 17, currentRound: 2, value: '' });
  assert.deepEqual(await figures(page), { round: '2 / 3', time: '3s', wpm: '64', accuracy: '94%' });
  assert.equal(await marks(page), '>' + '.'.repeat(16));
  assert.deepEqual(page.pageErrors, []);
  await page.context().close();
});

test('a paste that overshoots the target completes the round in one event', async () => {
  const page = await openPage(suite);
  await startTest(page, 'en', english);
  await recordCompletedMarks(page);
  await insertText(page, 'about above afterXYZ');
  assert.deepEqual(await page.evaluate(() => window.completedMarks), ['c'.repeat(17)]);
  assert.deepEqual(await totals(page), { totalCorrect: 17, totalCharsTyped: 20, currentRound: 2, value: '' });
  assert.deepEqual(await figures(page), { round: '2 / 3', time: '0s', wpm: '0', accuracy: '85%' });
  assert.deepEqual(await page.evaluate(() => [isActive, timerInterval !== null, currentText]),
    [true, true, 'again never think']);
  await page.clock.runFor(1000);
  assert.equal((await figures(page)).time, '1s');
  await page.context().close();
});

test('a round typed all wrong counts its whole length and nothing correct', async () => {
  const page = await openPage(suite);
  await startTest(page, 'en', english);
  await recordCompletedMarks(page);
  await insertText(page, 'z'.repeat(17));
  assert.deepEqual(await page.evaluate(() => window.completedMarks), ['x'.repeat(17)]);
  assert.deepEqual(await totals(page), { totalCorrect: 0, totalCharsTyped: 17, currentRound: 2, value: '' });
  assert.equal((await figures(page)).accuracy, '0%');
  await page.context().close();
});

test('a test finished within its first second scores 0 words per minute in 0 seconds', async () => {
  const page = await openPage(suite);
  await startTest(page, 'en', english);
  await insertText(page, 'about above after');
  await page.clock.runFor(300);
  await insertText(page, 'again never thinx');
  await page.clock.runFor(300);
  await insertText(page, 'world great first!!!');
  assert.deepEqual(await results(page), { shown: true, wpm: '0', accuracy: '93%', chars: '50', time: '0s' });
  assert.deepEqual(await figures(page), { round: '3 / 3', time: '0s', wpm: '0', accuracy: '93%' });
  await page.context().close();
});

test('figures round in double precision, an exact half upward', async () => {
  const page = await openPage(suite);
  // 23 of 40: 23 / 40 * 100 lies just below 57.5.
  await startTest(page, 'en', english);
  await insertText(page, 'about above after...');
  await insertText(page, 'again ' + '-'.repeat(14));
  assert.deepEqual(await totals(page), { totalCorrect: 23, totalCharsTyped: 40, currentRound: 3, value: '' });
  assert.equal((await figures(page)).accuracy, '57%');

  // 41 correct at 8 whole seconds: 8.2 / (8 / 60) lies just below 61.5, live and final.
  await page.click('#backToLangBtn');
  await startTest(page, 'en', english);
  await insertText(page, 'about above after');
  await insertText(page, 'again never think');
  await page.keyboard.type('world g');
  await page.clock.runFor(8000);
  assert.deepEqual(await figures(page), { round: '3 / 3', time: '8s', wpm: '61', accuracy: '100%' });
  await insertText(page, '----------');
  assert.deepEqual(await results(page), { shown: true, wpm: '61', accuracy: '80%', chars: '41', time: '8s' });

  // 1 of 8: 12.5 goes up to 13.
  await page.click('#tryAgainBtn');
  await page.evaluate(() => displayWords(['about', 'above', 'after']));
  await page.keyboard.type('aXXXXXXX');
  assert.equal((await figures(page)).accuracy, '13%');
  await page.context().close();
});

test('the clock ticks in whole seconds and words per minute wait for the first one', async () => {
  const page = await openPage(suite);
  await startTest(page, 'en', english);
  // An earlier figure stays as it is until a whole second has passed.
  await page.evaluate(() => { document.getElementById('wpm').textContent = '7'; });
  await page.keyboard.type('abx');
  await page.clock.runFor(999);
  assert.deepEqual(await figures(page), { round: '1 / 3', time: '0s', wpm: '7', accuracy: '67%' });
  // The tick brings the latest counts to the new second: 2 correct of 3 typed.
  await page.clock.runFor(200);
  assert.deepEqual(await figures(page), { round: '1 / 3', time: '1s', wpm: '24', accuracy: '67%' });
  await page.clock.runFor(75_000 - 1199);
  assert.equal((await figures(page)).time, '75s');
  await page.clock.runFor(199);
  assert.equal((await figures(page)).time, '75s');
  await page.clock.runFor(1);
  assert.deepEqual(await figures(page), { round: '1 / 3', time: '75s', wpm: '0', accuracy: '67%' });

  // The results use the last tick's seconds, which lag the moment of completion.
  await page.click('#resetBtn');
  await page.evaluate(() => { rounds = [['a'], ['b'], ['c']]; currentRound = 0; showNextRound(); });
  await insertText(page, 'a');
  await page.clock.runFor(1150);
  await insertText(page, 'b');
  await page.clock.runFor(30_000 - 1150 - 1);
  await insertText(page, 'c');
  assert.deepEqual(await results(page), { shown: true, wpm: '1', accuracy: '100%', chars: '3', time: '29s' });
  await page.context().close();
});

test('Enter, with or without modifiers, changes nothing and raises no evaluation', async () => {
  const page = await openPage(suite);
  await startTest(page, 'en', english);
  await page.evaluate(() => {
    window.inputEvents = 0;
    userInput.addEventListener('input', () => window.inputEvents++);
  });
  for (const key of ['Enter', 'Shift+Enter', 'Control+Enter', 'Alt+Enter', 'Meta+Enter', 'NumpadEnter']) {
    await page.keyboard.press(key);
  }
  await page.clock.runFor(2000);
  assert.deepEqual(await page.evaluate(() => [userInput.value, window.inputEvents, isActive]), ['', 0, false]);
  assert.deepEqual(await figures(page), { round: '1 / 3', time: '0s', wpm: '0', accuracy: '100%' });
  await page.keyboard.type('ab');
  await page.keyboard.press('Shift+Enter');
  await page.keyboard.press('Enter');
  assert.deepEqual(await page.evaluate(() => [userInput.value, window.inputEvents]), ['ab', 2]);
  assert.equal(await marks(page), 'cc>' + '.'.repeat(14));
  await page.context().close();
});

test('letters must match exactly: accents, capitals, composition steps, no-break spaces', async () => {
  const page = await openPage(suite);
  const cdp = await page.context().newCDPSession(page);
  const compose = (text) => cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });

  await startTest(page, 'pt', [['fé', 'paz', 'ler'], ['ler', 'paz', 'fé'], ['sala', 'arte', 'amor']]);
  const cases = [
    { what: 'plain letter for an accented one', input: 'fe', marks: 'cx>' + '.'.repeat(7) },
    { what: 'decomposed accent', input: 'fe\u0301', marks: 'cxx>' + '.'.repeat(6) },
    { what: 'precomposed accent', input: 'fé', marks: 'cc>' + '.'.repeat(7) },
    { what: 'no-break space for the blank', input: 'fé\u00a0', marks: 'ccx>' + '.'.repeat(6) },
    { what: 'plain space for the blank', input: 'fé ', marks: 'ccc>' + '.'.repeat(6) },
  ];
  for (const c of cases) {
    await page.evaluate(() => { userInput.value = ''; });
    await insertText(page, c.input);
    assert.equal(await marks(page), c.marks, c.what);
  }

  // Each step of a dead-key composition is evaluated: first the bare accent, then the composed letter.
  await page.evaluate(() => { userInput.value = 'f'; userInput.dispatchEvent(new Event('input')); });
  await compose('\u00b4');
  assert.equal(await marks(page), 'cx>' + '.'.repeat(7), 'dead key pending');
  await insertText(page, 'é');
  assert.equal(await marks(page), 'cc>' + '.'.repeat(7), 'dead key committed');

  // A round completes at the event that reaches its length, even in the middle of a composition.
  await page.evaluate(() => { userInput.value = ''; });
  await insertText(page, 'fé paz ler');
  await recordCompletedMarks(page);
  await insertText(page, 'ler paz f');
  await compose('\u00b4');
  assert.deepEqual(await page.evaluate(() => window.completedMarks), ['c'.repeat(9) + 'x']);
  assert.deepEqual((await totals(page)).currentRound, 3);

  // German nouns keep their capital: a small first letter is wrong.
  await page.click('#backToLangBtn');
  await startTest(page, 'de', [['Tür', 'groß', 'Hund'], ['Maus', 'Kuh', 'See'], ['Land', 'Haus', 'Wald']]);
  await page.keyboard.type('tür Gross');
  assert.equal(await marks(page), 'xcccxccxx>' + '.'.repeat(3));
  assert.deepEqual(page.pageErrors, []);
  await page.context().close();
});

test('every entry is drawn with equal chance, so a doubled word twice as often', async () => {
  const page = await openPage(suite);
  const draws = await page.evaluate(() => {
    const words = wordBanks.en.words;
    const counts = {};
    for (let i = 0; i < words.length; i++) {
      window.queueDraws([(i + 0.5) / words.length]);
      const word = getRandomWord();
      counts[word] = (counts[word] ?? 0) + 1;
    }
    window.queueDraws([0, 1 - 2 ** -53]);
    return { never: counts.never, alive: counts.alive, first: getRandomWord(), last: getRandomWord() };
  });
  assert.deepEqual(draws, { never: 2, alive: 1, first: 'about', last: 'young' });
  await page.context().close();
});
