// The browser player: draws the game that `lifegame serve` runs and sends a person's mouse to it.
//
// The server streams, per frame, what changed: world shapes (engine coordinates: left-handed, y up),
// UI elements (screen rectangles in pixels of the 1080 x 1920 portrait screen, origin bottom left),
// the camera, new analytics calls, the save when it changed, the ad on screen and the host's state.
// The page keeps the latest state in `window.lifegame`, which the browser test reads too.
import { connect } from './src/stream.js';

connect();
