// The screens a view grant can name, read from the screen list so the two agree; the Suite screen has a grant
// of its own, and a screen opened by an action flag none. Read on call: the screen list itself imports the
// staff screen, so it is not ready while this module loads.
import { SCREENS } from '../screens.js';

export const screenIds = () => SCREENS.filter((screen) => !screen.suiteTabs && !screen.grantedBy).map((screen) => screen.id);
export const screenLabel = (id) => SCREENS.find((screen) => screen.id === id)?.label ?? id;
