// What this tab knows: the room as last fetched and who is signed in.
export const view = {
  room: null, // { room_code, state, state_at, pending }
  session: null, // { room_code, passkey }
  loadCount: 0,
  drawnSnapshot: undefined, // fingerprint of the snapshot the lists were last drawn from
  renewalFor: null, // the member whose own plan the renewal form last offered
};
