## net = example_network ()
## The known network the worked example samples its data from: ten discrete variables of a
## greenhouse, with thirteen edges and every conditional table written out below.
##
## Result: a struct with fields
##   names   1x10 cell of variable names
##   arity   1x10 row of arities (2 or 3)
##   dag     10x10 adjacency matrix, dag(i, j) = 1 for an edge i -> j
##   cpt     1x10 cell; cpt{i} is arity(i) x q, column c the distribution of variable i given
##           parent configuration c, the parents in increasing node order and the first parent
##           varying fastest (the order tupleToLinear computes)
## Every parent has a lower number than its child, so 1:10 is a topological order.
##
## See also: sample_network, learn_structure_example.
function net = example_network ()
  net.names = {"season", "heating", "sunlight", "temperature", "watering", ...
               "moisture", "growth", "pests", "damage", "yield"};
  net.arity = [3 2 3 3 2 3 3 2 2 3];
  parents = {[], 1, 1, [2 3], 1, [4 5], [4 6], 4, 8, [7 9]};
  n = numel (net.arity);
  net.dag = zeros (n);
  for i = 1:n
    net.dag(parents{i}, i) = 1;
  endfor

  ## Each table is written one parent configuration per row, then transposed.
  cpt = cell (1, n);
  cpt{1} = [0.30 0.40 0.30];
  ## heating (on, off) given season (winter, mid, summer)
  cpt{2} = [0.95 0.05
            0.60 0.40
            0.15 0.85];
  ## sunlight (low, mid, high) given season
  cpt{3} = [0.60 0.30 0.10
            0.25 0.50 0.25
            0.10 0.30 0.60];
  ## temperature (cool, mild, warm) given heating and sunlight, heating fastest
  cpt{4} = [0.20 0.60 0.20     % on,  low sun
            0.70 0.25 0.05     % off, low sun
            0.10 0.50 0.40     % on,  mid sun
            0.40 0.45 0.15     % off, mid sun
            0.05 0.30 0.65     % on,  high sun
            0.15 0.45 0.40];   % off, high sun
  ## watering (light, heavy) given season
  cpt{5} = [0.70 0.30
            0.40 0.60
            0.15 0.85];
  ## moisture (dry, moist, wet) given temperature and watering, temperature fastest
  cpt{6} = [0.30 0.50 0.20
            0.50 0.40 0.10
            0.75 0.20 0.05
            0.05 0.35 0.60
            0.10 0.50 0.40
            0.25 0.55 0.20];
  ## growth (poor, fair, good) given temperature and moisture, temperature fastest
  cpt{7} = [0.80 0.15 0.05
            0.60 0.30 0.10
            0.70 0.25 0.05
            0.50 0.40 0.10
            0.15 0.45 0.40
            0.25 0.50 0.25
            0.40 0.45 0.15
            0.10 0.30 0.60
            0.05 0.35 0.60];
  ## pests (few, many) given temperature
  cpt{8} = [0.90 0.10
            0.70 0.30
            0.35 0.65];
  ## damage (none, some) given pests
  cpt{9} = [0.85 0.15
            0.20 0.80];
  ## yield (low, medium, high) given growth and damage, growth fastest
  cpt{10} = [0.70 0.25 0.05
             0.20 0.60 0.20
             0.05 0.35 0.60
             0.85 0.13 0.02
             0.50 0.40 0.10
             0.25 0.50 0.25];
  net.cpt = cellfun (@(t) t.', cpt, "uniformoutput", false);
endfunction
