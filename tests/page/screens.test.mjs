// Screens, transitions and the interface texts of each language.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { setUpSuite, openPage, startTest, insertText, text, figures, results, marks } from './harness.mjs';

let suite;
before(async () => { suite = await setUpSuite(); });
after(async () => { await suite.close(); });

const screens = (page) => page.evaluate(() => ({
  langSelector: document.getElementById('langSelector').style.display,
  gameScreen: document.getElementById('gameScreen').style.display,
  results: document.getElementById('resultsOverlay').classList.contains('active'),
}));

// Everything that applyUI writes, read back from the page.
const interfaceTexts = (page) => page.evaluate(() => {
  const textOf = (id) => document.getElementById(id).textContent;
  return {
    documentTitle: document.title,
    langTitle: textOf('langTitle'),
    langChoose: textOf('langChoose'),
    gameTitle: textOf('gameTitle'),
    gameSubtitle: textOf('gameSubtitle'),
    labels: ['labelLanguage', 'labelRound', 'labelTime', 'labelWpm', 'labelAccuracy'].map(textOf),
    placeholder: document.getElementById('userInput').placeholder,
    gameButtons: ['backToLangBtn', 'resetBtn'].map(textOf),
    resultTitle: textOf('resultTitle'),
    resultLabels: ['resultLabelWpm', 'resultLabelAccuracy', 'resultLabelChars', 'resultLabelTime'].map(textOf),
    resultButtons: ['resultBackBtn', 'tryAgainBtn'].map(textOf),
    langDisplay: textOf('langDisplay'),
    htmlLang: document.documentElement.lang,
  };
});

const languages = [
  { code: 'en', name: 'English', prompt: 'Choose your language to begin',
    subtitle: '3 rounds of 3 words each. Type the words, then the next batch appears.',
    labels: ['Language', 'Round', 'Time', 'WPM', 'Accuracy'], placeholder: 'Start typing here...',
    changeLang: '🌐 Change Language', newText: '🔄 New Text', tryAgain: '🔄 Try Again',
    testComplete: '🎉 Test Complete!', chars: 'Characters' },
  { code: 'pt', name: 'Português', prompt: 'Escolha seu idioma para começar',
    subtitle: '3 rodadas de 3 palavras. Digite as palavras, depois a próxima rodada aparece.',
    labels: ['Idioma', 'Rodada', 'Tempo', 'PPM', 'Precisão'], placeholder: 'Comece a digitar aqui...',
    changeLang: '🌐 Mudar Idioma', newText: '🔄 Novo Texto', tryAgain: '🔄 Tentar Novamente',
    testComplete: '🎉 Teste Completo!', chars: 'Caracteres' },
  { code: 'fr', name: 'Français', prompt: 'Choisissez votre langue pour commencer',
    subtitle: '3 tours de 3 mots. Tapez les mots, puis le prochain tour apparaît.',
    labels: ['Langue', 'Tour', 'Temps', 'MoTM', 'Précision'], placeholder: 'Commencez à taper ici...',
    changeLang: '🌐 Changer de Langue', newText: '🔄 Nouveau Texte', tryAgain: '🔄 Réessayer',
    testComplete: '🎉 Test Terminé!', chars: 'Caractères' },
  { code: 'es', name: 'Español', prompt: 'Elige tu idioma para comenzar',
    subtitle: '3 rondas de 3 palabras. Escribe las palabras, luego aparece la siguiente ronda.',
    labels: ['Idioma', 'Ronda', 'Tiempo', 'PPM', 'Precisión'], placeholder: 'Empieza a escribir aquí...',
    changeLang: '🌐 Cambiar Idioma', newText: '🔄 Nuevo Texto', tryAgain: '🔄 Intentar de Nuevo',
    testComplete: '🎉 Prueba Completa!', chars: 'Caracteres' },
  { code: 'de', name: 'Deutsch', prompt: 'Wähle deine Sprache zum Starten',
    subtitle: '3 Runden mit je 3 Wörtern. Tippe die Wörter, dann erscheint die nächste Runde.',
    labels: ['Sprache', 'Runde', 'Zeit', 'WPM', 'Genauigkeit'], placeholder: 'Beginnen Sie hier zu tippen...',
    changeLang: '🌐 Sprache Wechseln', newText: '🔄 Neuer Text', tryAgain: '🔄 Nochmal Versuchen',
    testComplete: '🎉 Test Abgeschlossen!', chars: 'Zeichen' },
];

const expectedTexts = (l) => ({
  documentTitle: `Quorvin - ${l.prompt}`,
  langTitle: '\u2328\uFE0F Quorvin',
  langChoose: l.prompt,
  gameTitle: '\u2328\uFE0F Quorvin',
  gameSubtitle: l.subtitle,
  labels: l.labels,
  placeholder: l.placeholder,
  gameButtons: [l.changeLang, l.newText],
  resultTitle: l.testComplete,
  resultLabels: [l.labels[3], l.labels[4], l.chars, l.labels[2]],
  resultButtons: [l.changeLang, l.tryAgain],
  langDisplay: l.name,
  htmlLang: 'en',
});

const readyState = { round: '1 / 3', time: '0s', wpm: '0', accuracy: '100%' };

test('at load only the selector shows, titled Quorvin, with five language buttons', async () => {
  const page = await openPage(suite);
  assert.deepEqual(await screens(page), { langSelector: '', gameScreen: 'none', results: false });
  assert.deepEqual(await page.evaluate(() => getComputedStyle(document.getElementById('gameScreen')).display), 'none');
  const buttons = await page.$$eval('#langButtons > *', (elements) => elements.map((element) => ({
    tag: element.localName, className: element.className, lang: element.dataset.lang, text: element.textContent,
    attributes: element.getAttributeNames(),
  })));
  assert.deepEqual(buttons, languages.map((l) => ({
    tag: 'button', className: 'btn btn-lang', lang: l.code, text: l.name, attributes: ['class', 'data-lang'],
  })));
  // applyUI has not run: the page's own English texts and plain title stand.
  assert.deepEqual(await interfaceTexts(page), { ...expectedTexts(languages[0]), documentTitle: 'Quorvin' });
  assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
  assert.deepEqual(page.pageErrors, []);
  await page.context().close();
});

test('choosing each language writes its texts and starts a ready test', async () => {
  const page = await openPage(suite);
  for (const l of languages) {
    await page.click(`#langButtons button[data-lang="${l.code}"]`);
    assert.deepEqual(await interfaceTexts(page), expectedTexts(l), l.code);
    assert.deepEqual(await screens(page), { langSelector: 'none', gameScreen: 'block', results: false }, l.code);
    assert.deepEqual(await figures(page), readyState, l.code);
    const state = await page.evaluate(() => ({
      focused: document.activeElement.id,
      value: userInput.value,
      disabled: userInput.disabled,
      rounds: rounds.map((round) => round.length),
      fromBank: rounds.flat().every((word) => wordBank.includes(word)),
      bankIsList: wordBank === wordBanks[currentLanguage].words,
      target: currentText === rounds[0].join(' '),
      shown: document.getElementById('textDisplay').textContent === rounds[0].join('\u00a0'),
      isActive,
      timerInterval,
    }));
    assert.deepEqual(state, { focused: 'userInput', value: '', disabled: false, rounds: [3, 3, 3], fromBank: true,
      bankIsList: true, target: true, shown: true, isActive: false, timerInterval: null }, l.code);
    assert.match(await marks(page), /^>\.+$/, l.code);
    await page.click('#backToLangBtn');
    // The selector now speaks the language last chosen, and its buttons keep their names.
    assert.deepEqual([await text(page, '#langTitle'), await text(page, '#langChoose')], ['\u2328\uFE0F Quorvin', l.prompt]);
    assert.deepEqual(await page.$$eval('#langButtons button', (b) => b.map((e) => e.textContent)), languages.map((x) => x.name));
    assert.equal(await page.title(), `Quorvin - ${l.prompt}`);
  }
  assert.deepEqual(page.pageErrors, []);
  await page.context().close();
});

test('the clock waits for the first text, and New Text starts over mid-test', async () => {
  const page = await openPage(suite);
  await startTest(page, 'en', [['about', 'above', 'after'], ['again', 'never', 'think'], ['world', 'great', 'first']]);
  await page.clock.runFor(3000);
  assert.deepEqual(await figures(page), readyState);
  await page.keyboard.type('abo');
  await page.clock.runFor(2100);
  assert.deepEqual(await figures(page), { round: '1 / 3', time: '2s', wpm: '18', accuracy: '100%' });
  await insertText(page, 'ut above after');
  assert.equal((await figures(page)).round, '2 / 3');

  await page.evaluate(() => window.queueDraws(Array(9).fill(0.5 / 620)));
  await page.click('#resetBtn');
  assert.deepEqual(await figures(page), readyState);
  assert.deepEqual(await page.evaluate(() => ({
    rounds, totalCorrect, totalCharsTyped, elapsedSeconds, startTime, isActive, timerInterval,
    focused: document.activeElement.id, value: userInput.value, text: document.getElementById('textDisplay').textContent,
  })), {
    rounds: [['about', 'about', 'about'], ['about', 'about', 'about'], ['about', 'about', 'about']],
    totalCorrect: 0, totalCharsTyped: 0, elapsedSeconds: 0, startTime: null, isActive: false, timerInterval: null,
    focused: 'userInput', value: '', text: 'about\u00a0about\u00a0about',
  });
  // The old clock is gone: time stays at zero until the next input.
  await page.clock.runFor(5000);
  assert.deepEqual(await figures(page), readyState);
  assert.deepEqual(page.pageErrors, []);
  await page.context().close();
});

test('Try Again and both Change Language buttons leave the results card', async () => {
  const page = await openPage(suite);
  const playThrough = async () => {
    await startTest(page, 'fr', [['mur', 'rue', 'mer'], ['lire', 'doux', 'fier'], ['paix', 'joie', 'peur']]);
    await page.clock.runFor(1000);
    await insertText(page, 'mur rue mer');
    await page.clock.runFor(2000);
    await insertText(page, 'lire doux fier');
    await insertText(page, 'paix joie peux');
  };
  await playThrough();
  assert.deepEqual(await results(page), { shown: true, wpm: '228', accuracy: '97%', chars: '38', time: '2s' });
  // Behind the card: round 3 with its marks, the typed text in the disabled box, the last figures.
  assert.deepEqual(await figures(page), { round: '3 / 3', time: '2s', wpm: '228', accuracy: '97%' });
  assert.equal(await marks(page), 'cccccccccccccx');
  assert.deepEqual(await page.evaluate(() => [userInput.value, userInput.disabled, isFinished, timerInterval]),
    ['paix joie peux', true, true, null]);
  // Once finished, further input changes nothing.
  await page.evaluate(() => userInput.dispatchEvent(new Event('input')));
  await page.clock.runFor(3000);
  assert.deepEqual(await figures(page), { round: '3 / 3', time: '2s', wpm: '228', accuracy: '97%' });

  await page.evaluate(() => window.queueDraws([0.5 / 100, 1.5 / 100, 2.5 / 100, 0, 0, 0, 0, 0, 0]));
  await page.click('#tryAgainBtn');
  assert.deepEqual(await screens(page), { langSelector: 'none', gameScreen: 'block', results: false });
  assert.deepEqual(await figures(page), readyState);
  assert.deepEqual(await page.evaluate(() => [userInput.value, userInput.disabled, document.activeElement.id,
    currentLanguage, document.getElementById('textDisplay').textContent]),
  ['', false, 'userInput', 'fr', 'temps\u00a0jour\u00a0année']);

  await page.click('#backToLangBtn');
  assert.deepEqual(await screens(page), { langSelector: 'block', gameScreen: 'none', results: false });

  // The card's button, and the game screen's, which tests no state: under the overlay only a script reaches it.
  for (const press of [() => page.click('#resultBackBtn'), () => page.evaluate(() => backToLangBtn.click())]) {
    await playThrough();
    assert.equal((await results(page)).shown, true);
    await press();
    assert.deepEqual(await screens(page), { langSelector: 'block', gameScreen: 'none', results: false });
    // The finished test's box stays disabled until the next choice resets it.
    assert.deepEqual(await page.evaluate(() => [isActive, isFinished, timerInterval, userInput.disabled]),
      [false, false, null, true]);
    assert.deepEqual([await text(page, '#langChoose'), await page.title()],
      ['Choisissez votre langue pour commencer', 'Quorvin - Choisissez votre langue pour commencer']);
  }
  assert.deepEqual(page.pageErrors, []);
  await page.context().close();
});

test('changing language mid-test stops the clock; the next choice starts fresh', async () => {
  const page = await openPage(suite);
  await startTest(page, 'de', [['Tür', 'groß', 'Hund'], ['Maus', 'Kuh', 'See'], ['Land', 'Haus', 'Wald']]);
  await page.keyboard.type('Tür gr');
  await page.clock.runFor(4000);
  assert.equal((await figures(page)).time, '4s');
  await page.click('#backToLangBtn');
  assert.deepEqual(await page.evaluate(() => [isActive, timerInterval, userInput.value]), [false, null, 'Tür gr']);
  await page.clock.runFor(3000);
  assert.equal((await figures(page)).time, '4s');
  assert.equal(await text(page, '#langChoose'), 'Wähle deine Sprache zum Starten');

  await startTest(page, 'es', [['río', 'pez', 'amar'], ['leer', 'tren', 'sabio'], ['rico', 'duro', 'puro']]);
  assert.deepEqual(await figures(page), readyState);
  assert.deepEqual(await page.evaluate(() => [userInput.value, document.getElementById('textDisplay').textContent,
    document.getElementById('langDisplay').textContent, document.title]),
  ['', 'río\u00a0pez\u00a0amar', 'Español', 'Quorvin - Elige tu idioma para comenzar']);
  assert.deepEqual(page.pageErrors, []);
  await page.context().close();
});
