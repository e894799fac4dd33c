# One walker: follows the navigation path to the next cover point of its route at its speed,
# and every physics frame casts a ray from its eyes to the middle of the floor.
extends Spatial

var nav = null
var route = []
var next = 0
var path = PoolVector3Array()
var path_index = 0
var speed = 3.5
var eye = 1.6
var arrive = 0.5
var look_at_point = Vector3()
var walk = true
var rays = true
var hits = 0
var legs = 0


func _ready():
	if walk and route.size() > 1:
		_head_for(1)


func _head_for(i):
	next = i
	path = nav.get_simple_path(translation, route[next], true)
	path_index = 0


func _physics_process(delta):
	if walk:
		var step = speed * delta
		while step > 0.0 and path_index < path.size():
			var to = path[path_index]
			var d = translation.distance_to(to)
			if d <= step:
				translation = to
				step -= d
				path_index += 1
			else:
				translation += (to - translation) / d * step
				step = 0.0
		if path_index >= path.size() or translation.distance_to(route[next]) <= arrive:
			legs += 1
			_head_for((next + 1) % route.size())
	if rays:
		var from = translation + Vector3(0, eye, 0)
		var hit = get_world().direct_space_state.intersect_ray(from, look_at_point)
		if not hit.empty():
			hits += 1
