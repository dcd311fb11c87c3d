// Whether this PC opens the cash drawer after a cash sale. The drawer hangs off this desk's receipt printer,
// so the choice lives in the browser's local storage like the receipt paper, not in the club's settings.
import { openCashDrawer } from '../api/hardware.js';
import { useStoredChoice } from './use_stored_choice.js';

const KEY = 'zevaro.cashDrawerAfterCashSale';
const CHOICES = ['on', 'off'];

export function useCashDrawerChoice() {
  const [value, choose] = useStoredChoice(KEY, CHOICES, 'off');
  return [value === 'on', (on) => choose(on ? 'on' : 'off')];
}

function drawerWanted() {
  try {
    return window.localStorage.getItem(KEY) === 'on';
  } catch {
    return false;
  }
}

// Called once the sale is made: the drawer opening or not never changes the sale, so a failure is only told.
export async function openDrawerAfterSale(paymentMethod, notify) {
  if (paymentMethod !== 'Cash' || !drawerWanted()) return;
  try {
    await openCashDrawer();
  } catch (failure) {
    notify(`The sale is saved, but the cash drawer did not open: ${failure.message}`, 'warn');
  }
}
