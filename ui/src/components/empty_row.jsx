// The one row a table shows when it has nothing to list.
export function EmptyRow({ columns, children }) {
  return (
    <tr>
      <td colSpan={columns} class="empty">
        {children}
      </td>
    </tr>
  );
}
