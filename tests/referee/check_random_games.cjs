// Replays the game files of a random-game run with an independent rule book
// (chess.js) and checks that each game ends the way its folder says.
//
//   node check_random_games.cjs DIR [FOLDER/FILE ...]
//
// DIR holds the result folders. With files named, only those are replayed.
// Prints one line per fault and, last, a JSON object with the number of
// files found in each folder. Exit status 0 when
// every file is sound, 1 when any is not, 2 on a usage error.
'use strict';

const fs = require('fs');
const path = require('path');
const { Chess } = require('chess.js');

const TAGS =
  '[Event ""]\n[Site ""]\n[Date ""]\n[Round ""]\n' +
  '[White ""]\n[Black ""]\n[TimeControl ""]\n[Result ""]\n';

const FOLDERS = ['checkmate', 'stalemate', 'draw_50', 'repetition_draw', 'insufficient_material'];

// chess.js's public move list builds the text and both FENs of every move,
// far too slow for a few hundred thousand plies; its Move class itself
// works on these internal operations, which this pinned version keeps.
const BITS = { CAPTURE: 2, EP_CAPTURE: 8, KSIDE_CASTLE: 32, QSIDE_CASTLE: 64 };

function squareName(sq0x88) {
  return 'abcdefgh'[sq0x88 & 15] + String(8 - (sq0x88 >> 4));
}

// The moves of one piece type for the side to move, legal or not: the
// legality test, a make and take-back each, is left for the few that match.
function pseudoMoves(chess, piece) {
  return chess._moves({ legal: false, piece }).map((m) => ({
    internal: m,
    from: squareName(m.from),
    to: squareName(m.to),
    piece: m.piece,
    captured: Boolean(m.flags & (BITS.CAPTURE | BITS.EP_CAPTURE)),
    promotion: m.promotion,
    castle: m.flags & BITS.KSIDE_CASTLE ? 'k' : m.flags & BITS.QSIDE_CASTLE ? 'q' : '',
  }));
}

function isLegal(chess, move) {
  const us = chess.turn();
  chess._makeMove(move.internal);
  const legal = !chess._isKingAttacked(us);
  chess._undoMove();
  return legal;
}

function legalMoves(chess, piece) {
  return pseudoMoves(chess, piece).filter((m) => isLegal(chess, m));
}

// Plays a move as chess.move() does, repetition count included.
function play(chess, move) {
  chess._makeMove(move.internal);
  chess._incPositionCount();
}

// The internals must still do what this file expects of them.
function selfCheck() {
  const chess = new Chess();
  const knights = legalMoves(chess, 'n').map((m) => m.from + m.to).sort();
  if (chess._moves({ legal: true }).length !== 20 || knights.join() !== 'b1a3,b1c3,g1f3,g1h3') {
    throw new Error('chess.js internals changed: pin the version in package.json');
  }
  for (const uci of ['g1f3', 'g8f6', 'f3g1', 'f6g8', 'g1f3', 'g8f6', 'f3g1', 'f6g8']) {
    play(chess, legalMoves(chess, 'n').find((m) => m.from + m.to === uci));
  }
  if (!chess.isThreefoldRepetition()) throw new Error('chess.js internals changed: repetition count');
}

// Men besides the kings, per colour.
function startMen() {
  return { w: { r: 2, n: 2, b: 2, q: 1, p: 8 }, b: { r: 2, n: 2, b: 2, q: 1, p: 8 } };
}

// Follows a move in the counts: a man taken, a pawn become a queen.
function countMove(men, move, mover) {
  const other = mover === 'w' ? 'b' : 'w';
  if (move.captured) men[other][move.internal.captured]--;
  if (move.promotion) {
    men[mover].p--;
    men[mover][move.promotion]++;
  }
}

// The engine's drawn material: a lone minor (or nothing) against a lone
// minor (or nothing); two knights against at most two minors that are not
// two bishops. Wider than the referee's insufficient-material rule.
function engineDrawnMaterial(c) {
  const all = (s) => s.r + s.n + s.b + s.q + s.p;
  const minors = (s) => s.n + s.b;
  const W = all(c.w), X = all(c.b), WM = minors(c.w), BM = minors(c.b);
  if (W <= 1 && X <= 1 && W === WM && X === BM) return true;
  if (X === 2 && c.b.n === 2 && W <= 2 && W === WM && c.w.b !== 2) return true;
  if (W === 2 && c.w.n === 2 && X <= 2 && X === BM && c.b.b !== 2) return true;
  return false;
}

// One entry of the game file's notation: castling, or an optional piece
// letter, an optional file or rank of the origin, an optional capture mark,
// the destination and an optional queen promotion mark.
const ENTRY = /^(?:(O-O-O|O-O)|([RNBQK]?)([a-h1-8]?)(x?)([a-h][1-8])(Q?))$/;

// The one legal move the entry names, or a description of why there is none.
function resolve(chess, text) {
  const m = ENTRY.exec(text);
  if (!m) return { error: `unreadable entry "${text}"` };
  if (m[1]) {
    const side = m[1] === 'O-O' ? 'k' : 'q';
    const found = pseudoMoves(chess, 'k').filter((mv) => mv.castle === side && isLegal(chess, mv));
    return found.length === 1 ? { move: found[0] } : { error: `illegal castling "${text}"` };
  }
  const [, , letter, origin, capture, to, promo] = m;
  const piece = letter ? letter.toLowerCase() : 'p';
  const found = pseudoMoves(chess, piece).filter((mv) => {
    if (mv.to !== to || mv.castle) return false;
    if (mv.captured !== (capture === 'x')) return false;
    if (Boolean(mv.promotion) !== (promo === 'Q')) return false;
    if (mv.promotion && mv.promotion !== 'q') return false;
    if (origin && !mv.from.includes(origin)) return false;
    // A pawn capture always names the pawn's file.
    if (piece === 'p' && mv.captured && origin !== mv.from[0]) return false;
    return isLegal(chess, mv);
  });
  if (found.length === 1) return { move: found[0] };
  return { error: found.length ? `ambiguous entry "${text}"` : `illegal entry "${text}"` };
}

// Splits the body into entries and checks its layout: every entry ends with
// a blank, and a line feed follows the blank after every black move.
function entriesOf(body) {
  const entries = [];
  let rebuilt = '';
  const re = /([^ \n]+) /g;
  let m;
  let end = 0;
  while ((m = re.exec(body)) !== null) {
    if (m.index !== end) return null;
    entries.push(m[1]);
    rebuilt += m[0];
    end = re.lastIndex;
    if (entries.length % 2 === 0) {
      if (body[end] !== '\n') return null;
      rebuilt += '\n';
      end += 1;
      re.lastIndex = end;
    }
  }
  return end === body.length && rebuilt === body ? entries : null;
}

// Replays one file; gives the faults found (none for a sound game).
function checkGame(folder, text) {
  if (!text.startsWith(TAGS)) return ['tag block missing or changed'];
  const entries = entriesOf(text.slice(TAGS.length));
  if (!entries) return ['entries not laid out one blank after each, a line feed after each black move'];
  if (entries.length === 0) return ['no moves'];

  const chess = new Chess();
  const men = startMen();
  let quietPlies = 0; // plies since the last capture or pawn move
  for (let i = 0; i < entries.length; i++) {
    if (engineDrawnMaterial(men)) return [`drawn material before ply ${i + 1}, the game went on`];
    const r = resolve(chess, entries[i]);
    if (r.error) return [`ply ${i + 1}: ${r.error} in ${chess.fen()}`];
    countMove(men, r.move, chess.turn());
    play(chess, r.move);
    quietPlies = r.move.piece === 'p' || r.move.captured ? 0 : quietPlies + 1;
  }

  const board = { w: { r: 0, n: 0, b: 0, q: 0, p: 0, k: 0 }, b: { r: 0, n: 0, b: 0, q: 0, p: 0, k: 0 } };
  for (const row of chess.board()) for (const sq of row) if (sq) board[sq.color][sq.type]++;
  for (const colour of ['w', 'b'])
    for (const type of ['r', 'n', 'b', 'q', 'p'])
      if (board[colour][type] !== men[colour][type]) return ['the referee lost count of the men'];

  const drawn = engineDrawnMaterial(men);
  const end = `final position ${chess.fen()}`;
  switch (folder) {
    case 'checkmate':
      return chess.isCheckmate() ? [] : [`not checkmate: ${end}`];
    case 'stalemate':
      return chess.isStalemate() ? [] : [`not stalemate: ${end}`];
    case 'insufficient_material':
      return drawn ? [] : [`material not drawn: ${end}`];
    case 'draw_50':
      if (drawn) return [`drawn material, filed as fifty moves: ${end}`];
      return quietPlies >= 100 ? [] : [`only ${quietPlies} plies without capture or pawn move: ${end}`];
    case 'repetition_draw':
      if (drawn) return [`drawn material, filed as repetition: ${end}`];
      return chess.isThreefoldRepetition() ? [] : [`no third occurrence: ${end}`];
  }
  return [`unknown folder ${folder}`];
}

function main() {
  const [dir, ...only] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node check_random_games.cjs DIR [FOLDER/FILE ...]');
    process.exit(2);
  }
  const chosen = new Set(only);
  selfCheck();
  const counts = {};
  let faults = 0;
  for (const folder of FOLDERS) {
    const where = path.join(dir, folder);
    const names = fs.existsSync(where) ? fs.readdirSync(where) : [];
    counts[folder] = names.length;
    for (const name of names) {
      if (chosen.size && !chosen.has(`${folder}/${name}`)) continue;
      chosen.delete(`${folder}/${name}`);
      const problems = checkGame(folder, fs.readFileSync(path.join(where, name), 'latin1'));
      for (const p of problems) console.log(`${folder}/${name}: ${p}`);
      faults += problems.length;
    }
  }
  for (const missing of chosen) {
    console.log(`${missing}: no such game file`);
    faults += 1;
  }
  console.log(JSON.stringify(counts));
  process.exit(faults ? 1 : 0);
}

main();
