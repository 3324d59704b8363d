// The page files as stored: encoding, line ends, layout, and the word banks' data.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import { frontendDir, pageFiles } from './harness.mjs';

const bytesOf = (name) => readFileSync(path.join(frontendDir, name));

test('every page file is UTF-8 without BOM, CR LF only, no final line end, two-space indentation', () => {
  for (const name of pageFiles) {
    const bytes = bytesOf(name);
    assert.notDeepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf], `${name} starts with a BOM`);
    const source = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    assert.ok(!source.endsWith('\n') && !source.endsWith('\r'), `${name} ends with a line end`);
    const lines = source.split('\r\n');
    lines.forEach((line, index) => {
      const where = `${name} line ${index + 1}`;
      assert.ok(!/[\r\n]/.test(line), `${where}: a line end other than CR LF`);
      assert.ok(!/\t/.test(line), `${where}: a tab`);
      assert.ok(!/\s$/.test(line), `${where}: trailing white space`);
      const indent = line.match(/^ */)[0].length;
      assert.equal(indent % 2, 0, `${where}: indentation of ${indent}`);
    });
    assert.ok(source.includes('\r\n  '), `${name} has no two-space indentation at all`);
  }
});

test('the style sheet is plain ASCII with none of the constructs it avoids', () => {
  const css = bytesOf('style.css').toString('latin1');
  assert.ok(!/[^\x00-\x7f]/.test(css), 'non-ASCII byte');
  for (const [pattern, what] of [
    [/\/\*/, 'comment'], [/!important/, 'important flag'], [/@media|@import|@font-face/, 'at-rule'],
    [/--[a-z]/, 'custom property'], [/url\(/, 'file reference'],
  ]) {
    assert.ok(!pattern.test(css), `style.css has a ${what}`);
  }
  const selectors = css.replace(/\{[^{}]*\}/g, '{}');
  assert.ok(!/[#[]/.test(selectors), 'style.css has an id or attribute selector');
  for (const colour of css.match(/#[0-9a-fA-F]+\b/g)) {
    assert.ok(colour === '#fff' || /^#[0-9a-f]{6}$/.test(colour), `colour ${colour}`);
  }
});

test('the page writes plain text only', () => {
  const script = bytesOf('script.js').toString('utf-8');
  for (const sink of ['innerHTML', 'outerHTML', 'insertAdjacentHTML', 'document.write', 'eval(', 'setTimeout']) {
    assert.ok(!script.includes(sink), `script.js uses ${sink}`);
  }
  const html = bytesOf('index.html').toString('utf-8');
  assert.ok(!/<script>|\son\w+=/.test(html), 'index.html carries inline script or handlers');
});

test('index.html has 34 distinct camel-case ids', () => {
  const ids = [...bytesOf('index.html').toString('utf-8').matchAll(/\sid="([^"]*)"/g)].map((m) => m[1]);
  assert.equal(ids.length, 34);
  assert.equal(new Set(ids).size, 34, 'ids repeat');
  for (const id of ids) assert.match(id, /^[a-z][a-zA-Z]*$/, id);
});

// texts.js is one top-level constant and nothing else: stripped of its declaration, the rest must parse
// as a single object literal. The data is copied out through JSON so that it compares as plain values.
function loadWordBanks() {
  const source = bytesOf('texts.js').toString('utf-8');
  const head = 'const wordBanks = ';
  assert.ok(source.startsWith(head) && source.endsWith('};'), 'texts.js is not one declaration');
  const literal = source.slice(head.length, -1);
  const json = vm.runInNewContext(`JSON.stringify(${literal})`);
  return { banks: JSON.parse(json), source };
}

test('texts.js declares only wordBanks, with the languages and ui keys in order', () => {
  const { banks } = loadWordBanks();
  assert.deepEqual(Object.keys(banks), ['en', 'pt', 'fr', 'es', 'de']);
  const uiKeys = ['title', 'subtitle', 'chooseLang', 'round', 'time', 'wpm', 'accuracy', 'language',
    'startTyping', 'changeLang', 'newText', 'tryAgain', 'testComplete', 'chars'];
  const signs = { title: '\u2328\uFE0F ', changeLang: '\u{1F310} ', newText: '\u{1F504} ',
    tryAgain: '\u{1F504} ', testComplete: '\u{1F389} ' };
  for (const [code, bank] of Object.entries(banks)) {
    assert.deepEqual(Object.keys(bank), ['name', 'ui', 'words'], code);
    assert.deepEqual(Object.keys(bank.ui), uiKeys, code);
    assert.equal(bank.ui.title, '\u2328\uFE0F Quorvin', code);
    for (const [key, value] of Object.entries(bank.ui)) {
      assert.ok(value.length > 0 && value === value.trim() && !/[<>&]/.test(value), `${code}.${key}: ${value}`);
      assert.equal(value.normalize('NFC'), value, `${code}.${key} is not NFC`);
      if (signs[key]) assert.ok(value.startsWith(signs[key]), `${code}.${key} lacks its sign`);
    }
    assert.ok(bank.ui.startTyping.endsWith('...') && !bank.ui.startTyping.includes('\u2026'), code);
    assert.match(bank.ui.testComplete, /\S!$/, code);
  }
});

test('each word list has its counts, lengths and letters', () => {
  const { banks } = loadWordBanks();
  const cases = [
    { code: 'en', entries: 620, distinct: 608, min: 4, max: 6, nonAscii: '', withNonAscii: 0, capitalised: 0 },
    { code: 'pt', entries: 100, distinct: 100, min: 2, max: 9, nonAscii: 'áãçéêú', withNonAscii: 11, capitalised: 0 },
    { code: 'fr', entries: 100, distinct: 100, min: 3, max: 9, nonAscii: 'èéê', withNonAscii: 10, capitalised: 0 },
    { code: 'es', entries: 100, distinct: 100, min: 3, max: 7, nonAscii: 'áéíñó', withNonAscii: 11, capitalised: 0 },
    { code: 'de', entries: 100, distinct: 100, min: 3, max: 9, nonAscii: 'ßäöü', withNonAscii: 10, capitalised: 58 },
  ];
  for (const c of cases) {
    const words = banks[c.code].words;
    const lengths = words.map((word) => word.length);
    const letters = new Set(words.join('').replace(/[a-zA-Z]/g, ''));
    const actual = {
      code: c.code,
      entries: words.length,
      distinct: new Set(words).size,
      min: Math.min(...lengths),
      max: Math.max(...lengths),
      nonAscii: [...letters].sort().join(''),
      withNonAscii: words.filter((word) => /[^a-zA-Z]/.test(word)).length,
      capitalised: words.filter((word) => /^[A-ZÄÖÜ][a-zßäöü]+$/.test(word)).length,
    };
    assert.deepEqual(actual, { ...c, nonAscii: [...c.nonAscii].sort().join('') });
    for (const word of words) {
      assert.equal(word.normalize('NFC'), word, `${c.code} "${word}" is not precomposed`);
      // One code unit per letter: nothing outside the Basic Multilingual Plane, no combining marks.
      assert.match(word, /^[a-zA-Z\u00df-\u00fc]+$/, `${c.code} "${word}"`);
      if (c.code !== 'de') assert.equal(word, word.toLowerCase(), `${c.code} "${word}"`);
      else assert.ok(word === word.toLowerCase() || /^[A-ZÄÖÜ][^A-ZÄÖÜ]*$/.test(word), `de "${word}"`);
    }
  }
});

test('the English list holds its twelve doubled words where they belong', () => {
  const { banks } = loadWordBanks();
  const words = banks.en.words;
  const doubled = { never: [5, 263], think: [6, 509], world: [7, 608], where: [10, 598], which: [11, 599],
    while: [12, 600], white: [13, 602], whole: [14, 603], woman: [15, 607], write: [16, 616],
    young: [18, 620], build: [36, 172] };
  const positions = {};
  words.forEach((word, index) => (positions[word] ??= []).push(index + 1));
  const repeated = Object.fromEntries(Object.entries(positions).filter(([, at]) => at.length > 1));
  assert.deepEqual(repeated, doubled);
  assert.deepEqual(words.filter((word) => word.length !== 5), ['desert', 'fear', 'planet']);
  // After the first 18 entries the list is alphabetical, but for the second "build" after "guide".
  const rest = words.slice(18).filter((word, index) => index + 19 !== 172);
  assert.deepEqual(rest, [...rest].sort(), 'not alphabetical');
  assert.equal(words[170], 'guide');
  assert.deepEqual([rest[0], rest.at(-1)], ['alive', 'young']);
});

test('the accented words are the stored ones', () => {
  const { banks } = loadWordBanks();
  const expected = {
    pt: 'força cabeça dançar árvore pássaro ciência música dança paixão esperança fé',
    fr: 'année fenêtre écrire école marché rivière forêt santé colère rêve',
    es: 'débil rápido días años jardín río montaña pájaro ratón soñar avión',
    de: 'Männer Bücher Hügel groß heiß kühl dünn hören Tür Küche',
  };
  for (const [code, list] of Object.entries(expected)) {
    assert.deepEqual(banks[code].words.filter((word) => /[^a-zA-Z]/.test(word)), list.split(' '), code);
  }
});
