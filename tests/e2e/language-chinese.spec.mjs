// e2e-args: --language Chinese
// The game in Chinese: the home screen, a place and the workshop without English table texts.
//
//   node language-chinese.spec.mjs <address printed by seasons> <folder for screenshots>
import { languageWalk } from './language_walk.mjs';

languageWalk('Chinese', 'chinese');
