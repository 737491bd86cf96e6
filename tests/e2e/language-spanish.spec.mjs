// e2e-args: --language Spanish
// The game in Spanish: the home screen, a place and the workshop without English table texts.
//
//   node language-spanish.spec.mjs <address printed by seasons> <folder for screenshots>
import { languageWalk } from './language_walk.mjs';

languageWalk('Spanish', 'spanish');
