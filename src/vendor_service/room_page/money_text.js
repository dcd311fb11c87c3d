// Amounts in the desk's own format: its currency code, then the amount with two decimals.
const moneyDigits = new Intl.NumberFormat("en-US", { minimumFractionDigits: 2, maximumFractionDigits: 2 });

export function formatMoney(amount, currency) {
  const code = (currency === null || currency === undefined ? "" : String(currency)).trim() || "KES";
  const value = Number(amount) || 0;
  const sign = value < -0.004 ? "-" : "";
  return `${sign}${code} ${moneyDigits.format(Math.abs(value))}`;
}
