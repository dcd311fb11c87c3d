// The screens' search boxes: a record matches when any of its shown fields contains the typed text,
// ignoring case.
export function containsText(values, text) {
  const needle = String(text ?? '')
    .trim()
    .toLowerCase();
  if (!needle) return true;
  return values.some((value) =>
    String(value ?? '')
      .toLowerCase()
      .includes(needle),
  );
}

export const matchesPayment = (payment, text) =>
  containsText(
    [
      payment.receipt_no,
      payment.member_name,
      payment.member_no,
      payment.item_name,
      payment.category,
      payment.reference_no,
    ],
    text,
  );
