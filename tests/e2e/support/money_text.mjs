// Money as the interface shows it ("KES 1,250.00", "-KES 400.00"), for comparing the screen with the API.
export function moneyText(amount, currency = "KES") {
  const digits = Math.abs(amount).toLocaleString("en-US", {
    minimumFractionDigits: 2,
    maximumFractionDigits: 2,
  });
  return `${amount < 0 ? "-" : ""}${currency} ${digits}`;
}

// The same text as a pattern piece, for matching it inside a row's text.
export const moneyPattern = (amount) => moneyText(amount).replace(/[.]/g, "\\.");
