const langSelector = document.getElementById('langSelector');
const gameScreen = document.getElementById('gameScreen');
const langButtons = document.getElementById('langButtons');
const langDisplay = document.getElementById('langDisplay');
const textDisplay = document.getElementById('textDisplay');
const userInput = document.getElementById('userInput');
const timerEl = document.getElementById('timer');
const wpmEl = document.getElementById('wpm');
const accuracyEl = document.getElementById('accuracy');
const roundEl = document.getElementById('roundDisplay');
const resetBtn = document.getElementById('resetBtn');
const backToLangBtn = document.getElementById('backToLangBtn');
const resultsOverlay = document.getElementById('resultsOverlay');
const tryAgainBtn = document.getElementById('tryAgainBtn');
const resultBackBtn = document.getElementById('resultBackBtn');

const TOTAL_ROUNDS = 3;
const WORDS_PER_ROUND = 3;

let currentLanguage = 'en';
let wordBank = wordBanks[currentLanguage].words;
let currentRound = 0;
let rounds = [];
let currentText = '';
let charNodes = [];
let totalCorrect = 0;
let totalCharsTyped = 0;
let isActive = false;
let isFinished = false;
let startTime = null;
let elapsedSeconds = 0;
let timerInterval = null;

// Counts of the round on screen from the latest evaluation, for the clock's ticks.
let batchCorrect = 0;
let batchIncorrect = 0;

Object.keys(wordBanks).forEach(code => {
  const btn = document.createElement('button');
  btn.className = 'btn btn-lang';
  btn.textContent = wordBanks[code].name;
  btn.dataset.lang = code;
  btn.addEventListener('click', () => selectLanguage(code));
  langButtons.appendChild(btn);
});

function selectLanguage(code) {
  currentLanguage = code;
  wordBank = wordBanks[code].words;
  langDisplay.textContent = wordBanks[code].name;
  applyUI();
  langSelector.style.display = 'none';
  gameScreen.style.display = 'block';
  // The game screen must be visible before the text box can take the focus.
  resetTest();
}

function goToLangSelector() {
  clearInterval(timerInterval);
  timerInterval = null;
  isActive = false;
  isFinished = false;
  resultsOverlay.classList.remove('active');
  gameScreen.style.display = 'none';
  langSelector.style.display = 'block';
}

function applyUI() {
  const ui = wordBanks[currentLanguage].ui;
  document.getElementById('langTitle').textContent = ui.title;
  document.getElementById('langChoose').textContent = ui.chooseLang;
  document.getElementById('gameTitle').textContent = ui.title;
  document.getElementById('gameSubtitle').textContent = ui.subtitle;
  document.getElementById('labelLanguage').textContent = ui.language;
  document.getElementById('labelRound').textContent = ui.round;
  document.getElementById('labelTime').textContent = ui.time;
  document.getElementById('labelWpm').textContent = ui.wpm;
  document.getElementById('labelAccuracy').textContent = ui.accuracy;
  userInput.placeholder = ui.startTyping;
  backToLangBtn.textContent = ui.changeLang;
  resetBtn.textContent = ui.newText;
  document.getElementById('resultTitle').textContent = ui.testComplete;
  document.getElementById('resultLabelWpm').textContent = ui.wpm;
  document.getElementById('resultLabelAccuracy').textContent = ui.accuracy;
  document.getElementById('resultLabelChars').textContent = ui.chars;
  document.getElementById('resultLabelTime').textContent = ui.time;
  resultBackBtn.textContent = ui.changeLang;
  tryAgainBtn.textContent = ui.tryAgain;
  document.title = ui.title.replace('⌨️ ', '') + ' - ' + ui.chooseLang;
}

function getRandomWord() {
  return wordBank[Math.floor(Math.random() * wordBank.length)];
}

function generateRounds() {
  rounds = [];
  for (let r = 0; r < TOTAL_ROUNDS; r++) {
    const words = [];
    for (let w = 0; w < WORDS_PER_ROUND; w++) {
      words.push(getRandomWord());
    }
    rounds.push(words);
  }
}

function displayWords(words) {
  currentText = words.join(' ');
  textDisplay.textContent = '';
  charNodes = [];
  batchCorrect = 0;
  batchIncorrect = 0;
  for (let i = 0; i < currentText.length; i++) {
    const span = document.createElement('span');
    span.className = 'char';
    // A plain space could hang at a line end and hide its mark; currentText keeps the real space.
    span.textContent = currentText[i] === ' ' ? '\u00a0' : currentText[i];
    if (i === 0) span.classList.add('current');
    textDisplay.appendChild(span);
    charNodes.push(span);
  }
}

function showFigures(correct, typed) {
  const accuracy = typed > 0 ? Math.round((correct / typed) * 100) : 100;
  accuracyEl.textContent = accuracy + '%';
  // Words per minute mean nothing before the first whole second.
  if (elapsedSeconds > 0) {
    const wpm = Math.round((correct / 5) / (elapsedSeconds / 60));
    wpmEl.textContent = wpm;
  }
}

function updateLiveStats() {
  showFigures(totalCorrect, totalCharsTyped);
}

function showNextRound() {
  if (currentRound >= TOTAL_ROUNDS) {
    finishTest();
    return;
  }
  const words = rounds[currentRound];
  currentRound++;
  roundEl.textContent = currentRound + ' / ' + TOTAL_ROUNDS;
  userInput.value = '';
  userInput.disabled = false;
  userInput.focus();
  displayWords(words);
  updateLiveStats();
}

function resetTest() {
  clearInterval(timerInterval);
  timerInterval = null;
  isActive = false;
  isFinished = false;
  totalCorrect = 0;
  totalCharsTyped = 0;
  elapsedSeconds = 0;
  startTime = null;
  currentRound = 0;
  userInput.value = '';
  userInput.disabled = false;
  userInput.focus();
  timerEl.textContent = '0s';
  wpmEl.textContent = '0';
  accuracyEl.textContent = '100%';
  resultsOverlay.classList.remove('active');
  generateRounds();
  showNextRound();
}

function finishTest() {
  isFinished = true;
  isActive = false;
  userInput.disabled = true;
  // The results use the last tick's seconds, not a fresh measurement.
  clearInterval(timerInterval);
  timerInterval = null;

  const minutes = elapsedSeconds / 60;
  const finalWpm = minutes > 0 ? Math.round((totalCorrect / 5) / minutes) : 0;
  const finalAccuracy = totalCharsTyped > 0 ? Math.round((totalCorrect / totalCharsTyped) * 100) : 100;

  document.getElementById('resultWpm').textContent = finalWpm;
  document.getElementById('resultAccuracy').textContent = finalAccuracy + '%';
  document.getElementById('resultChars').textContent = totalCorrect;
  document.getElementById('resultTime').textContent = elapsedSeconds + 's';
  resultsOverlay.classList.add('active');
}

function handleInput() {
  if (isFinished) return;

  const typed = userInput.value;
  const typedLength = typed.length;

  // The clock starts with the first event that leaves text in the box, then runs on regardless.
  if (!isActive && typedLength > 0) {
    isActive = true;
    startTime = Date.now();
    timerInterval = setInterval(() => {
      elapsedSeconds = Math.floor((Date.now() - startTime) / 1000);
      timerEl.textContent = elapsedSeconds + 's';
      showFigures(totalCorrect + batchCorrect, totalCharsTyped + batchCorrect + batchIncorrect);
    }, 200);
  }

  charNodes.forEach(node => node.classList.remove('correct', 'incorrect', 'current'));

  batchCorrect = 0;
  batchIncorrect = 0;
  for (let i = 0; i < typedLength && i < currentText.length; i++) {
    if (typed[i] === currentText[i]) {
      charNodes[i].classList.add('correct');
      batchCorrect++;
    } else {
      charNodes[i].classList.add('incorrect');
      batchIncorrect++;
    }
  }

  if (typedLength < charNodes.length) {
    charNodes[typedLength].classList.add('current');
  }

  // A round ends once the box is as long as the target, errors or not; overshoot counts as typed.
  if (typedLength >= currentText.length) {
    totalCorrect += batchCorrect;
    totalCharsTyped += typedLength;
    updateLiveStats();
    showNextRound();
    return;
  }

  showFigures(totalCorrect + batchCorrect, totalCharsTyped + batchCorrect + batchIncorrect);
}

function handleKeydown(e) {
  // Each round is one line of words; a line break could never match.
  if (e.key === 'Enter') {
    e.preventDefault();
  }
}

userInput.addEventListener('input', handleInput);
userInput.addEventListener('keydown', handleKeydown);
resetBtn.addEventListener('click', resetTest);
backToLangBtn.addEventListener('click', goToLangSelector);
tryAgainBtn.addEventListener('click', resetTest);
resultBackBtn.addEventListener('click', goToLangSelector);