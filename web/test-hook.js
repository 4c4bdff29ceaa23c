// The page's window into the running game, for the browser test and for poking at it from the
// developer console: window.huehauler.state() is the game state (see web/GameStateJson.h), and
// window.huehauler.firstMenuFrameMs() the page-clock time of the first main menu frame drawn
// (null until then). Read-only: nothing here changes the game.
window['huehauler'] = {
  'state': function () {
    return JSON.parse(Module['UTF8ToString'](Module['_huehauler_state_json']()));
  },
  'firstMenuFrameMs': function () {
    return Module['firstMenuFrameMs'] === undefined ? null : Module['firstMenuFrameMs'];
  }
};
