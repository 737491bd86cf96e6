// e2e-args: --language ChineseTraditional
// The game in Traditional Chinese: the home screen, a place and the workshop without English table texts.
//
//   node language-chinese-traditional.spec.mjs <address printed by seasons> <folder for screenshots>
import { languageWalk } from './language_walk.mjs';

languageWalk('ChineseT', 'chinese-traditional');
