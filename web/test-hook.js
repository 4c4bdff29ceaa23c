// The page's window into the running game, for the browser test and for a look from the
// developer console. Read-only: nothing here changes the game. It appears once main has run,
// so a page that shows window.huehauler has a game to ask.
//   huehauler.state()          the game state (see web/TestHookJson.h)
//   huehauler.element(path)    where a UI element is, in CSS pixels ("SettingsButton",
//                              "Vibration/Switch"), or null
//   huehauler.firstMenuFrameMs()  page-clock time of the first main menu frame drawn, or null
addOnPostRun(function () {
  window['huehauler'] = {
    'state': function () {
      return JSON.parse(Module['UTF8ToString'](Module['_huehauler_state_json']()));
    },
    'element': function (path) {
      return JSON.parse(Module['ccall']('huehauler_element_json', 'string', ['string'], [path]));
    },
    'firstMenuFrameMs': function () {
      return Module['firstMenuFrameMs'] === undefined ? null : Module['firstMenuFrameMs'];
    }
  };
});
