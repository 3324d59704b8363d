// The document as parsed, before any script runs, and the look that the style sheet gives it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { setUpSuite, openPage, startTest, insertText } from './harness.mjs';

let suite;
before(async () => { suite = await setUpSuite(); });
after(async () => { await suite.close(); });

// Every element of the body as "tag#id.class.class[attr=value]: text", indented by depth; the texts
// are those of elements without element children.
function outline() {
  const lines = [];
  const walk = (element, depth) => {
    let line = element.localName;
    if (element.id) line += `#${element.id}`;
    for (const name of element.classList) line += `.${name}`;
    for (const attribute of element.attributes) {
      if (attribute.name !== 'id' && attribute.name !== 'class') line += `[${attribute.name}=${attribute.value}]`;
    }
    if (element.children.length === 0 && element.textContent !== '') line += `: ${element.textContent}`;
    lines.push('  '.repeat(depth) + line);
    for (const child of element.children) walk(child, depth + 1);
  };
  walk(document.documentElement, 0);
  return lines;
}

test('the element tree at load, without scripts', async () => {
  const page = await openPage(suite, { clock: false, javaScriptEnabled: false });
  const lines = await page.evaluate(outline);
  const k = '\u2328\uFE0F ';
  assert.deepEqual(lines, [
    'html[lang=en]',
    '  head',
    '    meta[charset=UTF-8]',
    '    meta[name=viewport][content=width=device-width, initial-scale=1.0]',
    '    title: Quorvin',
    '    link[rel=stylesheet][href=style.css]',
    '  body',
    '    div#appContainer.container',
    '      div#langSelector',
    '        div.header',
    `          h1#langTitle: ${k}Quorvin`,
    '          p#langChoose: Choose your language to begin',
    '        div#langButtons.lang-buttons',
    '      div#gameScreen[style=display: none;]',
    '        div.header',
    `          h1#gameTitle: ${k}Quorvin`,
    '          p#gameSubtitle: 3 rounds of 3 words each. Type the words, then the next batch appears.',
    '        div.stats',
    '          div.stat',
    '            div#labelLanguage.stat-label: Language',
    '            div#langDisplay.stat-value.lang: English',
    '          div.stat',
    '            div#labelRound.stat-label: Round',
    '            div#roundDisplay.stat-value.round: 0 / 3',
    '          div.stat',
    '            div#labelTime.stat-label: Time',
    '            div#timer.stat-value.time: 0s',
    '          div.stat',
    '            div#labelWpm.stat-label: WPM',
    '            div#wpm.stat-value.wpm: 0',
    '          div.stat',
    '            div#labelAccuracy.stat-label: Accuracy',
    '            div#accuracy.stat-value.accuracy: 100%',
    '        div#textDisplay.text-display',
    '        div.input-area',
    '          textarea#userInput[placeholder=Start typing here...][rows=3]',
    '        div.controls',
    '          button#backToLangBtn.btn.btn-secondary: \u{1F310} Change Language',
    '          button#resetBtn.btn.btn-primary: \u{1F504} New Text',
    '    div#resultsOverlay.results-overlay',
    '      div.results-card',
    '        h2#resultTitle: \u{1F389} Test Complete!',
    '        div.results-grid',
    '          div.result-item',
    '            div#resultLabelWpm.label: WPM',
    '            div#resultWpm.value.blue: 0',
    '          div.result-item',
    '            div#resultLabelAccuracy.label: Accuracy',
    '            div#resultAccuracy.value.green: 0%',
    '          div.result-item',
    '            div#resultLabelChars.label: Characters',
    '            div#resultChars.value.pink: 0',
    '          div.result-item',
    '            div#resultLabelTime.label: Time',
    '            div#resultTime.value.orange: 0s',
    '        div[style=display: flex; gap: 0.75rem; justify-content: center; flex-wrap: wrap;]',
    '          button#resultBackBtn.btn.btn-secondary: \u{1F310} Change Language',
    '          button#tryAgainBtn.btn.btn-primary: \u{1F504} Try Again',
    '    script[src=texts.js]',
    '    script[src=script.js]',
  ]);
  await page.context().close();
});

test('empty containers are truly empty and the comments name the screens', async () => {
  const page = await openPage(suite, { clock: false, javaScriptEnabled: false });
  const found = await page.evaluate(() => {
    const walker = document.createTreeWalker(document, NodeFilter.SHOW_COMMENT);
    const comments = [];
    while (walker.nextNode()) comments.push(walker.currentNode.data.trim());
    return {
      langButtons: document.getElementById('langButtons').childNodes.length,
      textDisplay: document.getElementById('textDisplay').childNodes.length,
      userInput: document.getElementById('userInput').childNodes.length,
      comments,
      compatMode: document.compatMode,
      display: ['langSelector', 'gameScreen', 'resultsOverlay']
        .map((id) => getComputedStyle(document.getElementById(id)).display),
    };
  });
  assert.deepEqual(found, {
    langButtons: 0,
    textDisplay: 0,
    userInput: 0,
    comments: ['Language Selector Screen', 'Game Screen'],
    compatMode: 'CSS1Compat',
    display: ['block', 'none', 'none'],
  });
  await page.context().close();
});

test('cascade and state styles', async () => {
  const page = await openPage(suite);
  const style = (selector, properties) => page.evaluate(({ selector, properties }) => {
    const computed = getComputedStyle(document.querySelector(selector));
    return Object.fromEntries(properties.map((name) => [name, computed.getPropertyValue(name)]));
  }, { selector, properties });

  // Language buttons take padding, size and border from .btn-lang, the rest from .btn.
  assert.deepEqual(await style('.btn-lang', ['padding', 'font-size', 'border-top', 'border-radius', 'font-weight', 'min-width']), {
    'padding': '19.2px 32px', 'font-size': '17.6px', 'border-top': '1px solid rgba(255, 255, 255, 0.15)',
    'border-radius': '10px', 'font-weight': '600', 'min-width': '180px',
  });
  assert.deepEqual(await style('#resultsOverlay', ['display', 'position', 'z-index']),
    { 'display': 'none', 'position': 'fixed', 'z-index': '100' });

  await startTest(page, 'en', [['about', 'above', 'after'], ['again', 'never', 'think'], ['world', 'great', 'first']]);
  assert.deepEqual(await style('#langDisplay', ['font-size', 'color']), { 'font-size': '16px', 'color': 'rgb(192, 132, 252)' });
  assert.deepEqual(await style('#backToLangBtn', ['border-top']), { 'border-top': '1px solid rgba(255, 255, 255, 0.2)' });
  assert.deepEqual(await style('#resetBtn', ['border-top-style']), { 'border-top-style': 'none' });
  assert.deepEqual(await style('#textDisplay', ['user-select', 'font-family']), {
    'user-select': 'none', 'font-family': '"Fira Code", "Source Code Pro", "Courier New", monospace',
  });
  assert.deepEqual(await style('#userInput', ['resize', 'outline-style', 'font-family']), {
    'resize': 'none', 'outline-style': 'none', 'font-family': '"Segoe UI", Tahoma, Geneva, Verdana, sans-serif',
  });
  assert.deepEqual(await style('#labelWpm', ['text-transform']), { 'text-transform': 'uppercase' });

  await insertText(page, 'ab');
  assert.deepEqual(await style('#textDisplay .char:nth-child(1)', ['color']), { color: 'rgb(74, 222, 128)' });
  await insertText(page, 'x');
  assert.deepEqual(await style('#textDisplay .char:nth-child(3)', ['color', 'text-decoration-line', 'text-decoration-color']),
    { 'color': 'rgb(248, 113, 113)', 'text-decoration-line': 'underline', 'text-decoration-color': 'rgb(248, 113, 113)' });
  assert.deepEqual(await style('#textDisplay .char:nth-child(4)', ['animation-name', 'animation-duration', 'animation-iteration-count']),
    { 'animation-name': 'blink', 'animation-duration': '1s', 'animation-iteration-count': 'infinite' });
  assert.deepEqual(await style('#textDisplay .char:nth-child(5)', ['color']), { color: 'rgb(255, 255, 255)' });

  // Completing the test shows the overlay over the whole window, outside the blurred container.
  await page.evaluate(() => {
    rounds = [['a'], ['b'], ['c']];
    currentRound = 0;
    showNextRound();
  });
  for (const letter of 'abc') await insertText(page, letter);
  assert.deepEqual(await style('#resultsOverlay', ['display', 'width', 'height']),
    { 'display': 'flex', 'width': '1000px', 'height': '800px' });
  assert.deepEqual(await style('#userInput', ['opacity', 'cursor']), { 'opacity': '0.5', 'cursor': 'not-allowed' });
  assert.deepEqual(await style('.results-card', ['animation-name']), { 'animation-name': 'slideUp' });
  assert.deepEqual(page.pageErrors, []);
  await page.context().close();
});
