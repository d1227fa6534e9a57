// The values the game sends, for both directions of the peer check.
const start = Date.UTC(2024, 0, 15, 12, 0, 0);

function beats(count, offset) {
  const list = [];
  for (let i = 0; i < count; i++) {
    list.push({
      type: i % 4,
      beat: i,
      startDate: new Date(start + offset + i * 250),
      soundName: `VeltrinoSound_8Bit_beat${(i % 4) + 1}`,
      glowStyle: i % 3,
      stopDate: new Date(start + offset + i * 250 + 200),
      duration: 0.2,
    });
  }
  return list;
}

function game(id) {
  return {
    id, p1uid: 100 + id, p2uid: 200 + id,
    p1username: `player${id}`, p2username: id % 2 ? `RandomOpponent${100 + id}` : '',
    p1fbid: '', p2fbid: null, p1name: 'Ann Example', p2name: '', p1firstname: 'Ann', p2firstname: '',
    p1icon: '', p2icon: 'https://pictures.example/p.png', p1lives: 3, p2lives: 2, gameStage: 2,
    currentMaxBeats: 6, beatsData: beats(6, id * 1000), lastTurnById: 100 + id, winnerId: null,
    claimedPrize: false, p1GameStageAdvanceSeen: 1, p2GameStageAdvanceSeen: 2,
  };
}

export const checkInReply = [[game(1), game(2), game(3)], [{ currentFreeCoins: '5', coinRegenStartDate: null }]];

export const valueCases = [
  ['integers at the U29 boundaries', [0, 127, 128, 16383, 16384, 2097151, 2097152, 268435455, -268435456]],
  ['integers just beyond U29', [268435456, -268435457, 2 ** 40, -(2 ** 40)]],
  ['negative integers', [-1, -2, -127, -128, -129, -16384, -2097152, -2097153]],
  ['doubles', [0.5, -1.25, 1e300, -1e-300, Math.PI, 2 ** 53 + 0.5, NaN, Infinity]],
  ['the empty string', ''],
  ['a long string', 'ab\u00e9\u266b'.repeat(20000)],
  ['repeated strings', ['beat', 'beat', '', 'beat', '', 'drum', 'drum']],
  ['booleans', [true, false]],
  ['nested records with repeated keys',
    { id: 1, name: 'a', child: { id: 2, name: 'b', child: { id: 3, name: 'id', list: [{ id: 4 }] } } }],
  ['beat records with dates', beats(30, 0)],
  ['null inside lists', [null, 1, null, 'x', [null], null]],
  ['a check-in reply', checkInReply],
];

// First argument with structure (and references of its own); the later ones without references.
export const callArguments = [
  { uid: 1234, fbid: '1000', username: 'ann', name: 'Ann A', android: ['reg-1'], coins: 0 },
  3, 'token-of-ios', null, true, [1, 2, 268435456],
];
