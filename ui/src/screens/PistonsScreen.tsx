export function PistonsScreen() {
  return (
    <div>
      <h1>Shocks &amp; Pistons</h1>
    </div>
  );
}
